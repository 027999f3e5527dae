/*
 * Small types passed by value, with their arithmetic kept inline. Vec3 carries the axis and
 * rotation work for Quat, whose builders and slerp() end in canonical() so that one rotation gets
 * one sign; a plain product or conjugate is left as computed. to_euler() undoes euler() and must
 * follow the same axis order, and z_degrees() reads its result. The interpolation functions don't
 * clamp t, so values outside 0 to 1 run past the ends.
 */
#pragma once
// Small value types shared by every engine module: vectors, rotations, colours, rectangles.
// Angles in the game's API are degrees.
#include <cmath>
#include <cstdint>

namespace eng {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Exact comparison without tolerance: two sums that are equal on paper may differ in the last
    // bit.
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when lengths are only compared, for example against a squared radius.
    constexpr float sqr_length() const { return x * x + y * y; }
    // A vector too short to have a direction gives zero instead of a division by zero.
    Vec2 normalized() const {
        float l = length();
        return l > 1e-12f ? Vec2{x / l, y / l} : Vec2{};
    }
    static constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
    static constexpr Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};
constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Implicit, so a Vec2 can be passed where a Vec3 is expected and lands at z = 0. The way back
    // needs xy().
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    Vec3 normalized() const {
        float l = length();
        return l > 1e-12f ? Vec3{x / l, y / l, z / l} : Vec3{};
    }
    static constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters: x cross y is (0, 0, 1), y cross x is (0, 0, -1).
    static constexpr Vec3 cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
    static constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
};
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

// Unit quaternion. Canonical form keeps w >= 0 and, for a half turn (w == 0), y <= 0: a sprite
// mirrored by a half turn about the vertical axis therefore always reads y == -1.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quat identity() { return {}; }

    // a * b turns by b first and then by a. The result isn't made canonical, so do that before
    // comparing it.
    Quat operator*(const Quat& b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y - x * b.z + y * b.w + z * b.x,
                w * b.z + x * b.y - y * b.x + z * b.w, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    // Gives the same result as q * v * conjugate(q) with fewer multiplications, and holds for unit
    // length only. The half turn (0, -1, 0, 0) on (1, 2, 0): t is (0, 0, 2), the last cross
    // product is (-2, 0, 0), and the result is (-1, 2, 0).
    Vec3 rotate(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = Vec3::cross(u, v) * 2.0f;
        return v + t * w + Vec3::cross(u, t);
    }
    Quat conjugate() const { return {-x, -y, -z, w}; }
    // The conjugate equals the inverse only at unit length.
    Quat inverse() const { return conjugate(); }
    bool operator==(const Quat&) const = default;

    // q and -q are the same rotation, so this scales to unit length and then settles the sign. (0,
    // 1, 0, 0) becomes (0, -1, 0, 0). An all-zero quaternion isn't divided and stays zero.
    Quat canonical() const {
        constexpr float eps = 1e-6f;
        Quat q = *this;
        float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        if (n > 0) { q.x /= n; q.y /= n; q.z /= n; q.w /= n; }
        bool flip = q.w < -eps || (std::fabs(q.w) <= eps && q.y > eps);
        if (flip) { q.x = -q.x; q.y = -q.y; q.z = -q.z; q.w = -q.w; }
        // The cosine of a right angle comes out of float arithmetic as a tiny non-zero number;
        // snapping it lets half turns read w == 0.
        if (std::fabs(q.w) <= eps) q.w = 0;
        return q;
    }

    // A quaternion holds half the angle, hence the 0.5. 270 degrees about z has a negative w, so
    // canonical() flips it into the equal turn of -90. A zero axis leaves just w and ends as the
    // identity.
    static Quat axis_angle(Vec3 axis, float degrees) {
        Vec3 a = axis.normalized();
        float h = degrees * kDeg2Rad * 0.5f;
        float s = std::sin(h);
        return Quat{a.x * s, a.y * s, a.z * s, std::cos(h)}.canonical();
    }
    // Rotates z degrees about z, then x about x, then y about y.
    static Quat euler(float ex, float ey, float ez) {
        Quat qx = axis_angle({1, 0, 0}, ex), qy = axis_angle({0, 1, 0}, ey),
             qz = axis_angle({0, 0, 1}, ez);
        // The rightmost factor acts first, so changing this order means changing to_euler() too.
        return (qy * qx * qz).canonical();
    }
    static Quat euler(Vec3 e) { return euler(e.x, e.y, e.z); }
    // Euler angles in degrees, each in [0, 360), matching euler().
    Vec3 to_euler() const;
    // The rotation's angle about the screen normal, in degrees (-180, 180].
    float z_degrees() const;

    static float angle_between(const Quat& a, const Quat& b) {
        // The absolute value treats q and -q as equal, which keeps the result within 0 to 180. A
        // quarter turn against the identity gives d = 0.707, acos 45 degrees, doubled to 90.
        float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
        // Rounding can push d just past 1, where acos would return NaN.
        if (d > 1) d = 1;
        return 2.0f * std::acos(d) * kRad2Deg;
    }
    static Quat slerp(Quat a, Quat b, float t);
};

inline Vec3 Quat::to_euler() const {
    // Inverse of qy * qx * qz (rotation matrix R = Ry Rx Rz).
    float sx = 2.0f * (w * x - y * z);
    sx = sx > 1 ? 1 : (sx < -1 ? -1 : sx);
    float ex, ey, ez;
    // With x within about a quarter degree of a right angle, y and z turn about the same line and
    // can't be told apart. z is set to 0 and y takes the whole turn.
    if (std::fabs(sx) > 0.99999f) {
        ex = std::asin(sx);
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
        ez = 0;
    } else {
        ex = std::asin(sx);
        // Both arguments carry the same factor cos(x), which is positive here and so drops out of
        // atan2. The same holds for z.
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
    }
    auto wrap = [](float r) {
        float d = std::fmod(r * kRad2Deg, 360.0f);
        if (d < 0) d += 360.0f;
        // Noise just below zero, such as -0.0001, wraps to 359.9999; this makes it read 0.
        if (d >= 359.9995f) d = 0;
        return d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

inline float Quat::z_degrees() const {
    float d = to_euler().z;
    // 270 becomes -90, while 180 stays 180.
    return d > 180.0f ? d - 360.0f : d;
}

inline Quat Quat::slerp(Quat a, Quat b, float t) {
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // A negative dot product means the long way round; negating b keeps its rotation and takes the
    // shorter arc.
    if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
    // For nearly equal rotations sin(th) gets close to zero and the division below loses
    // precision. A straight blend is close enough, and canonical() restores the unit length.
    if (d > 0.9995f) {
        Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
               a.w + (b.w - a.w) * t};
        return r.canonical();
    }
    float th = std::acos(d), s = std::sin(th);
    // The weights are 1 and 0 at t = 0. Halfway along a th of 60 degrees both are sin 30 / sin 60
    // = 0.577.
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .canonical();
}

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color lerp(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                a.a + (b.a - a.a) * t};
    }
    // Parses "#RGB", "#RRGGBB" or "#RRGGBBAA" (leading '#' optional). False leaves out untouched.
    static bool parse_hex(const char* text, Color& out);
};

// Digits are collected first and the length decides the form afterwards, so out is written only
// once everything has been accepted.
inline bool Color::parse_hex(const char* text, Color& out) {
    if (!text) return false;
    if (*text == '#') ++text;
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    int n = 0;
    int v[8];
    for (; text[n] && n < 9; ++n) {
        // A ninth character means the text is too long. This has to come before the store, as v
        // has room for eight.
        if (n == 8) return false;
        v[n] = hex(text[n]);
        if (v[n] < 0) return false;
    }
    if (n == 3) {
        // Times 17 doubles the digit: F is 15 * 17 = 255, and 8 becomes 136, the same as "88".
        out = {v[0] * 17 / 255.0f, v[1] * 17 / 255.0f, v[2] * 17 / 255.0f, 1};
        return true;
    }
    if (n != 6 && n != 8) return false;
    // Six digits fill three channels and leave alpha at 1.
    float c[4] = {1, 1, 1, 1};
    for (int i = 0; i < n / 2; ++i) c[i] = (v[2 * i] * 16 + v[2 * i + 1]) / 255.0f;
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  // x, y: lower-left corner in world units (y up)
    // All four edges count as inside, and w and h must not be negative.
    constexpr bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    // Rectangles that merely touch overlap too: one spanning x 0 to 2 meets one starting at x = 2.
    constexpr bool overlaps(const Rect& o) const {
        return x <= o.x + o.w && o.x <= x + w && y <= o.y + o.h && o.y <= y + h;
    }
    constexpr Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// Expects lo <= hi. A NaN fails both comparisons and comes back unchanged.
inline float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float lerpf(float a, float b, float t) { return a + (b - a) * t; }
// Difference b - a in degrees, wrapped to (-180, 180].
inline float delta_angle(float a, float b) {
    // fmod keeps the sign, so the difference lies between -360 and 360 and one correction is
    // enough. From 350 to 10 it is -340, which becomes 20.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

}  // namespace eng
