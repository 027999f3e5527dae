/*
 * Simulates 2D bodies and colliders on top of Box2D, with a collider tree and pair list of its own
 * that report when two colliders start to overlap. Callers hold index-and-generation ids, which
 * are looked up in reusable slots. Solid colliders also get a Box2D fixture so the solver pushes
 * them apart, while triggers exist just in the tree. Each step applies queued forces, runs Box2D,
 * moves the colliders after their bodies, refreshes the candidate pairs, then tests them exactly.
 * Changes made between steps reach queries at once but produce entered pairs only in the next
 * step.
 */
#include "engine/physics/physics_world.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/physics/shape_build.h"

namespace eng::phys {

namespace {

// Marks an empty link, a missing body or proxy, and a cancelled entry in the move buffer.
constexpr int32 kNone = -1;
// Rotational inertia per unit of mass: a unit square about its centre, (1 + 1) / 12.
constexpr float kInertiaPerMass = 1.0f / 6.0f;

bool finite(float v) { return std::isfinite(v); }
bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
b2Vec2 to_b2(Vec2 v) { return {v.x, v.y}; }
Vec2 from_b2(b2Vec2 v) { return {v.x, v.y}; }
b2BodyType to_b2(BodyType t) {
    switch (t) {
        case BodyType::Static: return b2_staticBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Dynamic: return b2_dynamicBody;
    }
    // Reached only by a value outside the enumerators, which is then treated as dynamic.
    return b2_dynamicBody;
}
// Skips 0 on wrap-around: UINT32_MAX is followed by 1, so no slot ever carries generation 0.
uint32_t next_gen(uint32_t g) { return g == UINT32_MAX ? 1 : g + 1; }
// Exact comparison on purpose of skipping work: a body that did not move at all gives equal
// numbers, while the smallest drift counts as a move.
bool same_xf(const b2Transform& a, const b2Transform& b) {
    return a.p.x == b.p.x && a.p.y == b.p.y && a.q.s == b.q.s && a.q.c == b.q.c;
}

}  // namespace

// All state behind the public class. Bodies, colliders and pairs live in vectors and refer to each
// other by index, because growing a vector moves its elements; references into them must not be
// held across an insertion.
struct World::Impl {
    struct Body {
        b2Body* body = nullptr;
        // Advanced when the slot is freed, so ids handed out earlier stop matching once the slot
        // is reused.
        uint32_t gen = 1;
        bool alive = false;
        bool simulated = true;
        bool freeze_x = false, freeze_y = false, freeze_rot = false;
        // True while queued impulses, forces or torque wait for the next step; keeps a body from
        // being listed again on each call.
        bool pending = false;
        float mass = 1;
        b2Vec2 impulse{0, 0}, force{0, 0};
        float torque = 0;
        b2Vec2 held{0, 0};  // position at the start of the step, for frozen axes
        // Head of the list of this body's colliders, chained through their prev_in_body and
        // next_in_body.
        int32 first_collider = kNone;
    };

    struct Collider {
        // Read by the per-step pass.
        b2Transform xf;  // the frame the shape sits in: its body's transform, or its pose
        b2AABB aabb;     // tight world bounds at xf
        b2AABB fat;      // the tree's enlarged bounds
        // kNone while the collider is disabled or its body is not simulated; such a collider has
        // no pairs and is not found by queries.
        int32 proxy = kNone;
        int32 body = kNone;
        int32 first_pair = kNone;
        int32 pair_count = 0;
        uint32_t touched = 0;  // step serial of the last move or shape change
        bool solid = false;    // not a trigger
        detail::BuiltShape shape;
        // Everything else.
        uint32_t gen = 1;
        bool alive = false;
        bool enabled = true;
        int32 prev_in_body = kNone, next_in_body = kNone;
        // The unscaled source shape, kept so that a change of scale builds from it and not from an
        // already scaled outline.
        ShapeDef def;
        Vec2 scale{1, 1};
        // Used only without a body; an attached collider takes its body's transform instead.
        b2Transform pose;
        // Null for triggers, for disabled colliders and for shapes whose solid_ok is false.
        b2Fixture* fixture = nullptr;
        uint64_t user = 0;
        int layer = 0;
    };

    // A candidate pair: the fat bounds overlap. Linked into both colliders' pair lists.
    struct PairNode {
        int32 a = kNone, b = kNone;  // collider slots, a < b
        // Two sets of links, since one node sits in two lists at once: the _a links in collider
        // a's list, the _b links in collider b's.
        int32 next_a = kNone, prev_a = kNone, next_b = kNone, prev_b = kNone;
        b2SimplexCache cache{};  // warm start for the exact test
        // Result of the last exact test; an entry is reported only when this turns from false to
        // true.
        bool touching = false;
        // False while the node waits in free_pairs, so that test_pairs passes over it.
        bool live = false;
    };

    explicit Impl(Vec2 gravity) : world(to_b2(gravity)) {}

    b2World world;
    // Created on first use by ground_body.
    b2Body* ground = nullptr;  // carries the fixtures of solid colliders without a body
    std::vector<Body> bodies;
    std::vector<int32> free_bodies;
    std::vector<Collider> colliders;
    std::vector<int32> free_colliders;
    std::vector<PairNode> pairs;
    std::vector<int32> free_pairs;
    std::vector<int32> pending;      // bodies with queued impulses or forces
    std::vector<int32> frozen;       // scratch: bodies with a frozen axis this step
    b2DynamicTree tree;
    std::vector<int32> proxy_owner;  // tree proxy -> collider slot
    std::vector<int32> move_buffer;  // proxies re-inserted since the last pair update
    std::vector<Pair> entered;
    std::vector<int32> hits;         // scratch for queries
    std::vector<b2Vec2> shape_scratch;
    // Number of the current or coming step. It starts at 1 so that a fresh slot's touched value of
    // 0 never equals it.
    uint32_t serial = 1;
    // Pair search state while querying the tree.
    int32 query_proxy = kNone, query_collider = kNone;
    // query_box state.
    const b2PolygonShape* query_shape = nullptr;
    b2Transform query_xf;
    b2AABB query_aabb;

    // ------------------------------------------------------------ lookups

    Body* body(BodyId id) {
        if (id.index >= bodies.size()) return nullptr;
        Body& b = bodies[id.index];
        // A reused slot has a newer generation, so an old id yields null here and does not reach
        // the new occupant.
        return b.alive && b.gen == id.gen ? &b : nullptr;
    }
    Collider* collider(ColliderId id) {
        if (id.index >= colliders.size()) return nullptr;
        Collider& c = colliders[id.index];
        return c.alive && c.gen == id.gen ? &c : nullptr;
    }
    // Works by pointer distance, so c must be an element of colliders and never a copy.
    int32 slot(const Collider& c) const { return int32(&c - colliders.data()); }

    const b2Transform& frame(const Collider& c) const {
        return c.body == kNone ? c.pose : bodies[size_t(c.body)].body->GetTransform();
    }

    // ------------------------------------------------------------ bodies

    void apply_mass(Body& b) {
        // Box2D resets mass from fixtures on type and fixture changes; ours never comes from them.
        b2MassData md;
        md.mass = b.mass;
        md.center.SetZero();
        // For example, a mass of 3 gives an inertia of 0.5, whatever the size of the colliders.
        md.I = b.mass * kInertiaPerMass;
        // Box2D ignores this call for bodies that are not dynamic and drops the inertia under
        // fixed rotation, which is why set_type and set_freeze call apply_mass again.
        b.body->SetMassData(&md);
    }

    // ------------------------------------------------------------ tree proxies

    void buffer_move(int32 proxy) { move_buffer.push_back(proxy); }

    // Cancels a queued proxy before it is destroyed. The tree hands freed ids out again, so an
    // entry left behind could later stand for another collider. The entry is blanked, not erased,
    // and update_pairs skips it.
    void unbuffer_move(int32 proxy) {
        if (!tree.WasMoved(proxy)) return;
        for (int32& p : move_buffer)
            if (p == proxy) p = kNone;
    }

    // Re-reads the frame and bounds; re-inserts the proxy when it left its fat bounds.
    void move_proxy(Collider& c, const b2Transform& xf, bool swept) {
        b2Vec2 before = c.aabb.GetCenter();
        c.xf = xf;
        c.shape.shape()->ComputeAABB(&c.aabb, xf, 0);
        // Stamped even when the proxy stays inside its fat bounds, because the exact test still
        // has to run again.
        c.touched = serial;
        // Without a proxy only the cached frame and bounds are refreshed.
        if (c.proxy == kNone) return;
        // The displacement lets the tree stretch the fat bounds along the motion, so steady
        // movement needs fewer re-insertions. A teleport says nothing about where the collider
        // goes next and passes zero.
        b2Vec2 d = swept ? c.aabb.GetCenter() - before : b2Vec2(0, 0);
        // Must be read before MoveProxy, which sets the flag itself; otherwise a re-inserted proxy
        // would look buffered already and never be queued.
        bool was = tree.WasMoved(c.proxy);
        if (tree.MoveProxy(c.proxy, c.aabb, d)) {
            c.fat = tree.GetFatAABB(c.proxy);
            if (!was) buffer_move(c.proxy);
        }
    }

    bool wants_proxy(const Collider& c) const {
        return c.alive && c.enabled && (c.body == kNone || bodies[size_t(c.body)].simulated);
    }

    // Brings the tree in line with wants_proxy and does nothing when they already agree, so it can
    // follow any change of state.
    void sync_proxy(Collider& c) {
        bool want = wants_proxy(c);
        if (want && c.proxy == kNone) {
            c.xf = frame(c);
            c.shape.shape()->ComputeAABB(&c.aabb, c.xf, 0);
            c.proxy = tree.CreateProxy(c.aabb, nullptr);
            // Proxy ids are the tree's node indices and need not be consecutive, so the table
            // grows to fit the id.
            if (size_t(c.proxy) >= proxy_owner.size())
                proxy_owner.resize(size_t(c.proxy) + 1, kNone);
            proxy_owner[size_t(c.proxy)] = slot(c);
            c.fat = tree.GetFatAABB(c.proxy);
            c.touched = serial;
            buffer_move(c.proxy);  // a new proxy is flagged as moved by the tree
        } else if (!want && c.proxy != kNone) {
            // The pairs go first, and the buffer entry while the proxy id is still valid. Dropping
            // the pairs also forgets that they touched, so a collider enabled again inside another
            // one is reported as entered anew.
            remove_pairs(c);
            unbuffer_move(c.proxy);
            tree.DestroyProxy(c.proxy);
            proxy_owner[size_t(c.proxy)] = kNone;
            c.proxy = kNone;
        }
    }

    // ------------------------------------------------------------ fixtures

    b2Body* ground_body() {
        if (!ground) {
            b2BodyDef bd;
            ground = world.CreateBody(&bd);
        }
        return ground;
    }

    // Box2D recomputes the host's mass from its remaining fixtures here, and those have zero
    // density, so the body's own mass is put back.
    void destroy_fixture(Collider& c) {
        if (!c.fixture) return;
        b2Body* host = c.fixture->GetBody();
        host->DestroyFixture(c.fixture);
        c.fixture = nullptr;
        if (c.body != kNone) apply_mass(bodies[size_t(c.body)]);
    }

    // Solid colliders get a real fixture, so they collide with other solid ones; triggers keep
    // out of Box2D's broad phase and contacts altogether.
    void sync_fixture(Collider& c) {
        // Always rebuilds from nothing, so callers need not know whether the pose, the shape or
        // the enabled flag changed.
        destroy_fixture(c);
        if (!c.alive || !c.enabled || !c.solid || !c.shape.solid_ok) return;
        b2FixtureDef fd;
        // It also means CreateFixture leaves the mass data alone, so the values set by apply_mass
        // stay.
        fd.density = 0;  // mass is the body's own
        // Both shapes are declared out here because fd.shape points at one of them until
        // CreateFixture has made its own copy.
        b2CircleShape circle;
        b2PolygonShape poly;
        if (c.shape.is_circle) {
            circle = c.shape.circle;
            fd.shape = &circle;
        } else {
            poly = c.shape.polygon;
            poly.m_radius = b2_polygonRadius;  // Box2D's solver wants its skin
            fd.shape = &poly;
        }
        b2Body* host;
        if (c.body != kNone) {
            host = bodies[size_t(c.body)].body;
        } else {
            // The ground body sits at the origin: bake the pose into the shape.
            host = ground_body();
            const b2Transform& xf = c.pose;
            // Both shapes are transformed without asking which is in use; the other is still empty
            // and is not read.
            circle.m_p = b2Mul(xf, circle.m_p);
            for (int32 i = 0; i < poly.m_count; ++i) {
                poly.m_vertices[i] = b2Mul(xf, poly.m_vertices[i]);
                // Normals are directions, so they take the rotation but not the translation.
                poly.m_normals[i] = b2Mul(xf.q, poly.m_normals[i]);
            }
            poly.m_centroid = b2Mul(xf, poly.m_centroid);
        }
        c.fixture = host->CreateFixture(&fd);
    }

    // ------------------------------------------------------------ pairs

    int32& next_of(int32 n, int32 c) {
        PairNode& p = pairs[size_t(n)];
        // A node does not know whose list is being walked, so the collider slot c picks the side.
        // c must be one of the node's two colliders.
        return p.a == c ? p.next_a : p.next_b;
    }
    int32& prev_of(int32 n, int32 c) {
        PairNode& p = pairs[size_t(n)];
        return p.a == c ? p.prev_a : p.prev_b;
    }

    // Inserts at the head, so linking takes the same time however many pairs the collider has. The
    // node's a and b must be set first, since next_of and prev_of read them.
    void link(int32 n, int32 c) {
        int32 head = colliders[size_t(c)].first_pair;
        next_of(n, c) = head;
        prev_of(n, c) = kNone;
        if (head != kNone) prev_of(head, c) = n;
        colliders[size_t(c)].first_pair = n;
        ++colliders[size_t(c)].pair_count;
    }

    // Reads both neighbours before changing anything; a node without a predecessor is the head, so
    // the collider's first_pair moves on instead.
    void unlink(int32 n, int32 c) {
        int32 prev = prev_of(n, c), next = next_of(n, c);
        if (prev != kNone)
            next_of(prev, c) = next;
        else
            colliders[size_t(c)].first_pair = next;
        if (next != kNone) prev_of(next, c) = prev;
        --colliders[size_t(c)].pair_count;
    }

    // Orders the slots first, so a pair found from either side is stored alike: 7 and 3 become a =
    // 3, b = 7.
    void add_pair(int32 a, int32 b) {
        if (a > b) std::swap(a, b);
        // Already a candidate? Walk the shorter list.
        int32 from = colliders[size_t(a)].pair_count <= colliders[size_t(b)].pair_count ? a : b;
        int32 other = from == a ? b : a;
        for (int32 n = colliders[size_t(from)].first_pair; n != kNone; n = next_of(n, from)) {
            const PairNode& p = pairs[size_t(n)];
            if ((p.a == from ? p.b : p.a) == other) return;
        }
        int32 n;
        if (!free_pairs.empty()) {
            n = free_pairs.back();
            free_pairs.pop_back();
        } else {
            n = int32(pairs.size());
            pairs.emplace_back();
        }
        // Taken only after emplace_back, which may move the vector's storage.
        PairNode& p = pairs[size_t(n)];
        // Clears what a previous pair left in the slot; a stale touching flag would swallow the
        // first entry.
        p = PairNode{};
        p.a = a;
        p.b = b;
        p.live = true;
        link(n, a);
        link(n, b);
    }

    // Leaves the node in the vector and only marks it free, so indices stay valid and test_pairs
    // can call this while looping.
    void remove_pair(int32 n) {
        PairNode& p = pairs[size_t(n)];
        unlink(n, p.a);
        unlink(n, p.b);
        p.live = false;
        free_pairs.push_back(n);
    }

    void remove_pairs(Collider& c) {
        while (c.first_pair != kNone) remove_pair(c.first_pair);
    }

    // A new outline invalidates the vertex indices the warm-start caches hold.
    void reset_caches(const Collider& c) {
        int32 s = slot(c);
        for (int32 n = c.first_pair; n != kNone; n = next_of(n, s))
            pairs[size_t(n)].cache.count = 0;
    }

    // Tree query callback while looking for new candidates of query_proxy.
    bool QueryCallback(int32 proxy) {
        // The tree calls this one name for both kinds of search, so a set query_shape tells a box
        // query from a pair search. Returning true keeps the search going.
        if (query_shape) return collect_hit(proxy);
        if (proxy == query_proxy) return true;
        // Both moved: the one with the larger proxy id reports the pair.
        if (proxy > query_proxy && tree.WasMoved(proxy)) return true;
        int32 other = proxy_owner[size_t(proxy)];
        const Collider& a = colliders[size_t(query_collider)];
        const Collider& b = colliders[size_t(other)];
        if (a.body != kNone && a.body == b.body) return true;  // one body's own colliders
        add_pair(query_collider, other);
        return true;
    }

    // Turns each re-inserted proxy into new candidates. Pairs where neither side left its fat
    // bounds need no search, as they are either listed already or still apart.
    void update_pairs() {
        for (int32 proxy : move_buffer) {
            if (proxy == kNone) continue;
            query_proxy = proxy;
            query_collider = proxy_owner[size_t(proxy)];
            tree.Query(this, tree.GetFatAABB(proxy));
        }
        // A separate loop, because QueryCallback needs the flags of all the moved proxies. With 3
        // and 5 both moved, the search from 3 skips 5 and the search from 5 adds the pair;
        // clearing flags early would make both report it.
        for (int32 proxy : move_buffer)
            if (proxy != kNone) tree.ClearMoved(proxy);
        move_buffer.clear();
    }

    // Exact overlap. Two solid colliders also count within Box2D's polygon skin, where its
    // solver leaves resting bodies, so a body lying on the ground stays "overlapping".
    static bool overlaps(const Collider& a, const Collider& b, b2SimplexCache& cache) {
        // The allowance is one b2_polygonRadius per polygon: two for polygon against polygon, one
        // for circle against polygon, none for two circles. A trigger on either side gets none.
        float skin = 0;
        if (a.solid && b.solid) {
            if (!a.shape.is_circle) skin += b2_polygonRadius;
            if (!b.shape.is_circle) skin += b2_polygonRadius;
        }
        // A positive gap means the boxes are apart on that axis. With a from 0 to 1 and b from 3
        // to 4 in x, gap1.x is 2 and gap2.x is -4, so the larger, 2, rejects the pair.
        b2Vec2 gap1 = b.aabb.lowerBound - a.aabb.upperBound;
        b2Vec2 gap2 = a.aabb.lowerBound - b.aabb.upperBound;
        if (b2Max(gap1.x, gap2.x) > skin || b2Max(gap1.y, gap2.y) > skin) return false;
        if (a.shape.is_circle && b.shape.is_circle) {
            // Compares squared distances to avoid a square root; the small epsilon lets circles
            // that just touch count as overlapping.
            b2Vec2 d = b2Mul(b.xf, b.shape.circle.m_p) - b2Mul(a.xf, a.shape.circle.m_p);
            float r = a.shape.circle.m_radius + b.shape.circle.m_radius;
            return d.LengthSquared() < r * r + 10.0f * b2_epsilon;
        }
        b2DistanceInput in;
        in.proxyA.Set(a.shape.shape(), 0);
        in.proxyB.Set(b.shape.shape(), 0);
        in.transformA = a.xf;
        in.transformB = b.xf;
        // Subtracts the shapes' radii, so a circle is measured from its rim and overlapping shapes
        // give a distance of 0.
        in.useRadii = true;
        b2DistanceOutput out;
        b2Distance(&out, &cache, &in);
        return out.distance < skin + 10.0f * b2_epsilon;
    }

    void test_pairs() {
        for (size_t i = 0; i < pairs.size(); ++i) {
            PairNode& p = pairs[i];
            if (!p.live) continue;
            const Collider& a = colliders[size_t(p.a)];
            const Collider& b = colliders[size_t(p.b)];
            // A new candidate always passes this, since whatever buffers a proxy also stamps its
            // collider with the current serial.
            if (a.touched != serial && b.touched != serial) continue;  // nothing changed
            // Removal loses nothing: the fat bounds can only meet again after one proxy is
            // re-inserted, which buffers it for a new search.
            if (!b2TestOverlap(a.fat, b.fat)) {
                remove_pair(int32(i));  // apart: entering again needs a new candidate
                continue;
            }
            bool now = overlaps(a, b, p.cache);
            // Only the change counts: colliders overlapping in steps 5, 6 and 7 are reported in
            // step 5 alone.
            if (now && !p.touching)
                entered.push_back({{uint32_t(p.a), a.gen}, {uint32_t(p.b), b.gen}});
            p.touching = now;
        }
        // Node order depends on which free slots were reused, so sorting by collider slots gives
        // listeners an order independent of it.
        std::sort(entered.begin(), entered.end(), [](const Pair& x, const Pair& y) {
            return x.a.index < y.a.index || (x.a.index == y.a.index && x.b.index < y.b.index);
        });
    }

    // ------------------------------------------------------------ colliders

    void destroy_collider(Collider& c) {
        // Clearing enabled makes wants_proxy false, so sync_proxy removes the pairs, the buffer
        // entry and the proxy. The fixture goes while c.body is still set, as destroy_fixture
        // needs it to restore the body's mass.
        c.enabled = false;
        sync_proxy(c);
        destroy_fixture(c);
        if (c.body != kNone) {
            Body& b = bodies[size_t(c.body)];
            if (c.prev_in_body != kNone)
                colliders[size_t(c.prev_in_body)].next_in_body = c.next_in_body;
            else
                b.first_collider = c.next_in_body;
            if (c.next_in_body != kNone)
                colliders[size_t(c.next_in_body)].prev_in_body = c.prev_in_body;
        }
        c.alive = false;
        c.gen = next_gen(c.gen);
        c.body = c.prev_in_body = c.next_in_body = kNone;
        c.def.points.clear();
        free_colliders.push_back(slot(c));
    }

    // A body moved outside the step (teleport, type or simulation change): its colliders follow.
    void follow_body(Body& b) {
        for (int32 i = b.first_collider; i != kNone; i = colliders[size_t(i)].next_in_body) {
            Collider& c = colliders[size_t(i)];
            // Comes first because a change of simulation creates or drops the proxy; only those
            // still in the tree are then moved.
            sync_proxy(c);
            if (c.proxy != kNone) move_proxy(c, b.body->GetTransform(), false);
        }
    }

    // ------------------------------------------------------------ queries

    bool collect_hit(int32 proxy) {
        const Collider& c = colliders[size_t(proxy_owner[size_t(proxy)])];
        // The tree matched fat bounds, so the tight box is checked before the costlier shape test.
        // Triggers and solid colliders are both collected.
        if (b2TestOverlap(query_aabb, c.aabb) &&
            b2TestOverlap(query_shape, 0, c.shape.shape(), 0, query_xf, c.xf))
            hits.push_back(proxy_owner[size_t(proxy)]);
        return true;
    }

    // ------------------------------------------------------------ step

    void step(float dt) {
        // Cleared even when dt is refused, so entries of an earlier step are not delivered twice.
        entered.clear();
        // Written as a negation so that NaN is refused along with zero and negative values. Queued
        // forces then wait for the next valid step.
        if (!(dt > 0) || !finite(dt)) return;

        for (int32 i : pending) {
            Body& b = bodies[size_t(i)];
            // Destroying a body leaves its index in the list. If the slot is reused and queued
            // again, it appears twice, and the cleared pending flag makes the second visit do
            // nothing.
            if (!b.alive || !b.pending) continue;
            // An impulse changes the velocity at once, by impulse / mass: 4 on a mass of 2 adds 2
            // units per second. A force acts over this step only, since Box2D clears forces
            // afterwards.
            b.body->ApplyLinearImpulseToCenter(b.impulse, true);
            b.body->ApplyForceToCenter(b.force, true);
            b.body->ApplyTorque(b.torque, true);
            b.impulse.SetZero();
            b.force.SetZero();
            b.torque = 0;
            b.pending = false;
        }
        pending.clear();

        // Frozen axes keep zero velocity through the step and their position after it (contacts
        // may still push). Frozen rotation is Box2D's fixed rotation, plus zero spin.
        frozen.clear();
        for (size_t i = 0; i < bodies.size(); ++i) {
            Body& b = bodies[i];
            if (!b.alive || !(b.freeze_x || b.freeze_y || b.freeze_rot)) continue;
            b2Vec2 v = b.body->GetLinearVelocity();
            if (b.freeze_x) v.x = 0;
            if (b.freeze_y) v.y = 0;
            b.body->SetLinearVelocity(v);
            if (b.freeze_rot) b.body->SetAngularVelocity(0);
            // Must be recorded before world.Step, as it is what the frozen axes return to.
            b.held = b.body->GetPosition();
            if (b.freeze_x || b.freeze_y) frozen.push_back(int32(i));
        }

        // 8 velocity iterations and 3 position iterations.
        world.Step(dt, 8, 3);

        for (int32 i : frozen) {
            Body& b = bodies[size_t(i)];
            b2Vec2 p = b.body->GetPosition();
            b2Vec2 v = b.body->GetLinearVelocity();
            if (b.freeze_x) p.x = b.held.x, v.x = 0;
            if (b.freeze_y) p.y = b.held.y, v.y = 0;
            // SetTransform refreshes the body's fixtures in Box2D, so it is called only if
            // something was pushed. With x frozen at 2 and a contact moving the body to 2.1, x
            // returns to 2 while y keeps its new value.
            if (p.x != b.body->GetPosition().x || p.y != b.body->GetPosition().y)
                b.body->SetTransform(p, b.body->GetAngle());
            b.body->SetLinearVelocity(v);
        }

        // Colliders follow their bodies.
        for (Collider& c : colliders) {
            if (c.proxy == kNone || c.body == kNone) continue;
            const b2Transform& xf = bodies[size_t(c.body)].body->GetTransform();
            // Bodies at rest are skipped, which leaves their colliders unstamped and lets
            // test_pairs pass over pairs between them.
            if (!same_xf(xf, c.xf)) move_proxy(c, xf, true);
        }

        // Candidates come before the exact test, so an overlap that begins in this step is
        // reported in this step.
        update_pairs();
        test_pairs();
        // Raised last: after step 7 the serial is 8, so a teleport before the next step is stamped
        // 8 and step 8 tests it.
        ++serial;
    }
};

// ---------------------------------------------------------------- World

World::World(Vec2 gravity) : impl_(std::make_unique<Impl>(finite(gravity) ? gravity : Vec2{})) {}

// Defined here because destroying the unique_ptr needs the complete Impl type.
World::~World() = default;

// ---------------------------------------------------------------- bodies

BodyId World::create_body(const BodyDef& def) {
    if (!finite(def.position) || !finite(def.angle_deg) || !finite(def.gravity_scale) ||
        !finite(def.mass) || !finite(def.linear_damping) || !finite(def.angular_damping)) {
        log::warning("physics: body refused, non-finite values");
        return {};
    }
    Impl& w = *impl_;
    int32 i;
    if (!w.free_bodies.empty()) {
        i = w.free_bodies.back();
        w.free_bodies.pop_back();
    } else {
        i = int32(w.bodies.size());
        w.bodies.emplace_back();
    }
    Impl::Body& b = w.bodies[size_t(i)];
    // The generation has to outlive the slot's reset; starting again at 1 could make old ids valid
    // for the new body.
    uint32_t gen = b.gen;
    b = Impl::Body{};
    b.gen = gen;
    b.alive = true;
    // A zero or negative mass becomes 1, unlike in set_mass, which ignores such a value.
    b.mass = def.mass > 0 ? def.mass : 1.0f;
    b.freeze_x = def.freeze_x;
    b.freeze_y = def.freeze_y;
    b.freeze_rot = def.freeze_rotation;

    b2BodyDef bd;
    bd.type = to_b2(def.type);
    bd.position = to_b2(def.position);
    bd.angle = def.angle_deg * kDeg2Rad;
    bd.gravityScale = def.gravity_scale;
    bd.linearDamping = std::max(0.0f, def.linear_damping);
    bd.angularDamping = std::max(0.0f, def.angular_damping);
    bd.fixedRotation = def.freeze_rotation;
    b.body = w.world.CreateBody(&bd);
    w.apply_mass(b);
    return {uint32_t(i), b.gen};
}

// Colliders go first, while the Box2D body that hosts their fixtures still exists. The loop ends
// because each destroy_collider call moves first_collider on. A stale id is ignored.
void World::destroy_body(BodyId id) {
    Impl& w = *impl_;
    Impl::Body* b = w.body(id);
    if (!b) return;
    while (b->first_collider != kNone) w.destroy_collider(w.colliders[size_t(b->first_collider)]);
    w.world.DestroyBody(b->body);
    b->body = nullptr;
    b->alive = false;
    b->pending = false;
    b->gen = next_gen(b->gen);
    w.free_bodies.push_back(int32(id.index));
}

bool World::valid(BodyId id) const { return impl_->body(id) != nullptr; }

Vec2 World::position(BodyId id) const {
    Impl::Body* b = impl_->body(id);
    return b ? from_b2(b->body->GetPosition()) : Vec2{};
}

float World::angle(BodyId id) const {
    Impl::Body* b = impl_->body(id);
    return b ? b->body->GetAngle() * kRad2Deg : 0.0f;
}

// The colliders follow at once, so a query made before the next step already finds them at the new
// place.
void World::set_transform(BodyId id, Vec2 pos, float angle_deg) {
    Impl::Body* b = impl_->body(id);
    if (!b || !finite(pos) || !finite(angle_deg)) return;
    b->body->SetTransform(to_b2(pos), angle_deg * kDeg2Rad);
    impl_->follow_body(*b);
}

Vec2 World::velocity(BodyId id) const {
    Impl::Body* b = impl_->body(id);
    return b ? from_b2(b->body->GetLinearVelocity()) : Vec2{};
}

// On a frozen axis the value lasts only until the next step sets it back to zero.
void World::set_velocity(BodyId id, Vec2 v) {
    Impl::Body* b = impl_->body(id);
    if (b && finite(v)) b->body->SetLinearVelocity(to_b2(v));
}

float World::angular_velocity(BodyId id) const {
    Impl::Body* b = impl_->body(id);
    return b ? b->body->GetAngularVelocity() * kRad2Deg : 0.0f;
}

void World::set_angular_velocity(BodyId id, float deg_per_s) {
    Impl::Body* b = impl_->body(id);
    if (b && finite(deg_per_s)) b->body->SetAngularVelocity(deg_per_s * kDeg2Rad);
}

float World::gravity_scale(BodyId id) const {
    Impl::Body* b = impl_->body(id);
    return b ? b->body->GetGravityScale() : 0.0f;
}

void World::set_gravity_scale(BodyId id, float scale) {
    Impl::Body* b = impl_->body(id);
    if (!b || !finite(scale)) return;
    b->body->SetGravityScale(scale);
    b->body->SetAwake(true);  // a body asleep at rest would otherwise ignore the new gravity
}

void World::set_mass(BodyId id, float mass) {
    Impl::Body* b = impl_->body(id);
    if (!b || !finite(mass) || mass <= 0) return;
    b->mass = mass;
    impl_->apply_mass(*b);
}

void World::set_damping(BodyId id, float linear, float angular) {
    Impl::Body* b = impl_->body(id);
    if (!b || !finite(linear) || !finite(angular)) return;
    b->body->SetLinearDamping(linear < 0 ? 0 : linear);
    b->body->SetAngularDamping(angular < 0 ? 0 : angular);
}

// SetType recomputes the mass from fixtures that have none, so it is applied again.
void World::set_type(BodyId id, BodyType type) {
    Impl::Body* b = impl_->body(id);
    if (!b || b->body->GetType() == to_b2(type)) return;
    b->body->SetType(to_b2(type));
    impl_->apply_mass(*b);
}

// Box2D knows only fixed rotation; the x and y flags are read by step. Changing the rotation flag
// resets Box2D's mass data, hence the second apply_mass.
void World::set_freeze(BodyId id, bool x, bool y, bool rotation) {
    Impl::Body* b = impl_->body(id);
    if (!b) return;
    b->freeze_x = x;
    b->freeze_y = y;
    if (b->freeze_rot != rotation) {
        b->freeze_rot = rotation;
        b->body->SetFixedRotation(rotation);
        impl_->apply_mass(*b);
    }
    b->body->SetAwake(true);
}

// SetEnabled takes the fixtures out of Box2D's contacts, and follow_body does the same for the
// tree, so triggers on the body vanish too.
void World::set_simulated(BodyId id, bool simulated) {
    Impl::Body* b = impl_->body(id);
    if (!b || b->simulated == simulated) return;
    b->simulated = simulated;
    b->body->SetEnabled(simulated);
    impl_->follow_body(*b);
}

// Adds up until the next step: (1, 0) and then (2, 0) act as (3, 0). Until then velocity() shows
// no change.
void World::add_impulse(BodyId id, Vec2 impulse) {
    Impl& w = *impl_;
    Impl::Body* b = w.body(id);
    if (!b || !finite(impulse)) return;
    b->impulse += to_b2(impulse);
    if (!b->pending) w.pending.push_back(int32(id.index));
    b->pending = true;
}

// Shares the pending flag with impulses and torque, so one list entry covers all three. A lasting
// push has to be added before each step.
void World::add_force(BodyId id, Vec2 force) {
    Impl& w = *impl_;
    Impl::Body* b = w.body(id);
    if (!b || !finite(force)) return;
    b->force += to_b2(force);
    if (!b->pending) w.pending.push_back(int32(id.index));
    b->pending = true;
}

void World::add_torque(BodyId id, float torque) {
    Impl& w = *impl_;
    Impl::Body* b = w.body(id);
    if (!b || !finite(torque)) return;
    b->torque += torque;
    if (!b->pending) w.pending.push_back(int32(id.index));
    b->pending = true;
}

// ---------------------------------------------------------------- colliders

ColliderId World::create_collider(const ColliderDef& def) {
    Impl& w = *impl_;
    int32 body = kNone;
    // A null body id asks for a collider fixed in the world; an id that was given but is stale is
    // an error.
    if (!def.body.is_null()) {
        if (!w.body(def.body)) {
            log::warning("physics: collider refused, its body is gone");
            return {};
        }
        body = int32(def.body.index);
    }
    // Built before a slot is taken, so a refused shape leaves nothing to undo.
    detail::BuiltShape shape;
    if (!detail::build_shape(def.shape, {1, 1}, shape, w.shape_scratch)) {
        log::warning("physics: collider refused, its shape cannot be built");
        return {};
    }
    int32 i;
    if (!w.free_colliders.empty()) {
        i = w.free_colliders.back();
        w.free_colliders.pop_back();
    } else {
        i = int32(w.colliders.size());
        w.colliders.emplace_back();
    }
    Impl::Collider& c = w.colliders[size_t(i)];
    c.alive = true;
    c.enabled = true;
    c.solid = !def.is_trigger;
    c.shape = shape;
    c.def = def.shape;
    c.scale = {1, 1};
    // A collider without a body sits at the origin until set_collider_pose places it.
    c.pose.SetIdentity();
    c.user = def.user;
    c.layer = def.layer;
    c.body = body;
    c.first_pair = kNone;
    c.pair_count = 0;
    c.prev_in_body = kNone;
    c.next_in_body = kNone;
    // Joins the body's list before the fixture and proxy are made.
    if (body != kNone) {
        Impl::Body& b = w.bodies[size_t(body)];
        c.next_in_body = b.first_collider;
        if (b.first_collider != kNone) w.colliders[size_t(b.first_collider)].prev_in_body = i;
        b.first_collider = i;
    }
    c.xf = w.frame(c);
    c.shape.shape()->ComputeAABB(&c.aabb, c.xf, 0);
    c.touched = w.serial;
    w.sync_fixture(c);
    w.sync_proxy(c);
    return {uint32_t(i), c.gen};
}

void World::destroy_collider(ColliderId id) {
    if (Impl::Collider* c = impl_->collider(id)) impl_->destroy_collider(*c);
}

bool World::valid(ColliderId id) const { return impl_->collider(id) != nullptr; }

// An unchanged value returns early, which also keeps the collider's pairs; switching off and on
// drops them and can report the same overlap again.
void World::set_collider_enabled(ColliderId id, bool enabled) {
    Impl::Collider* c = impl_->collider(id);
    if (!c || c->enabled == enabled) return;
    c->enabled = enabled;
    impl_->sync_fixture(*c);
    impl_->sync_proxy(*c);
}

bool World::collider_enabled(ColliderId id) const {
    Impl::Collider* c = impl_->collider(id);
    return c && c->enabled;
}

// For a collider on a body only the scale has an effect; the position and angle are used just for
// one without a body.
void World::set_collider_pose(ColliderId id, Vec2 world_pos, float angle_deg, Vec2 scale) {
    Impl& w = *impl_;
    Impl::Collider* c = w.collider(id);
    if (!c || !finite(world_pos) || !finite(angle_deg) || !finite(scale)) return;
    bool changed = false;
    if (!(scale == c->scale)) {
        detail::BuiltShape shape;
        // When the shape cannot be built at this scale, the whole call is dropped, including the
        // new pose.
        if (!detail::build_shape(c->def, scale, shape, w.shape_scratch)) return;
        c->shape = shape;
        c->scale = scale;
        w.reset_caches(*c);
        changed = true;
    }
    if (c->body == kNone) {
        b2Transform pose(to_b2(world_pos), b2Rot(angle_deg * kDeg2Rad));
        if (!same_xf(pose, c->pose)) {
            c->pose = pose;
            changed = true;
        }
    }
    if (!changed) return;
    // The fixture holds a copy of the outline, with the pose baked in when there is no body, so it
    // has to be made again.
    if (c->solid) w.sync_fixture(*c);
    w.move_proxy(*c, w.frame(*c), false);
}

// The new shape is built aside, so a failure leaves the old one working. The pairs and their
// touching flags survive, so a collider that still overlaps after the change is not reported
// again.
bool World::rebuild_collider(ColliderId id, const ShapeDef& shape) {
    Impl& w = *impl_;
    Impl::Collider* c = w.collider(id);
    if (!c) return false;
    detail::BuiltShape built;
    if (!detail::build_shape(shape, c->scale, built, w.shape_scratch)) {
        log::warning("physics: collider shape kept, the new one cannot be built");
        return false;
    }
    c->shape = built;
    c->def = shape;
    w.reset_caches(*c);
    if (c->solid) w.sync_fixture(*c);
    w.move_proxy(*c, w.frame(*c), false);
    return true;
}

uint64_t World::collider_user(ColliderId id) const {
    Impl::Collider* c = impl_->collider(id);
    return c ? c->user : 0;
}

int World::collider_layer(ColliderId id) const {
    Impl::Collider* c = impl_->collider(id);
    return c ? c->layer : 0;
}

bool World::is_trigger(ColliderId id) const {
    Impl::Collider* c = impl_->collider(id);
    return c && !c->solid;
}

// Computed afresh from the current frame, as the cached box is not kept up to date for a collider
// outside the tree. Corners (1, 2) and (4, 6) give a position of (1, 2) and a size of 3 by 4.
Rect World::collider_bounds(ColliderId id) const {
    Impl::Collider* c = impl_->collider(id);
    if (!c) return {};
    b2AABB box;
    c->shape.shape()->ComputeAABB(&box, impl_->frame(*c), 0);
    return {box.lowerBound.x, box.lowerBound.y, box.upperBound.x - box.lowerBound.x,
            box.upperBound.y - box.lowerBound.y};
}

// ---------------------------------------------------------------- step and queries

void World::step(float dt) { impl_->step(dt); }

// The next step clears and refills this list, so it must be read or copied before then. Its ids
// may have gone stale if a listener destroyed a collider.
const std::vector<Pair>& World::entered() const { return impl_->entered; }

std::vector<ColliderId> World::query_box(Vec2 center, Vec2 size, float angle_deg) {
    std::vector<ColliderId> out;
    query_box(center, size, angle_deg, out);
    return out;
}

// Empties out first, so non-finite input gives an empty result and not the previous one. Positions
// are those of the last step or direct move.
void World::query_box(Vec2 center, Vec2 size, float angle_deg, std::vector<ColliderId>& out) {
    out.clear();
    if (!finite(center) || !finite(size) || !finite(angle_deg)) return;
    Impl& w = *impl_;
    b2PolygonShape box;
    // SetAsBox takes half extents, so a size of (4, 2) passes 2 and 1; a negative size counts as
    // its absolute value.
    box.SetAsBox(std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f);
    // Removes the polygon skin, so the query covers the given box and no margin around it.
    box.m_radius = 0;
    w.query_xf.Set(to_b2(center), angle_deg * kDeg2Rad);
    box.ComputeAABB(&w.query_aabb, w.query_xf, 0);
    w.hits.clear();
    w.query_shape = &box;
    w.tree.Query(&w, w.query_aabb);
    // Has to be reset, or the next pair search would be taken for a box query, using a shape that
    // no longer exists.
    w.query_shape = nullptr;
    // Replaces the tree's traversal order with slot order. There are no duplicates, since a
    // collider has at most one proxy.
    std::sort(w.hits.begin(), w.hits.end());
    for (int32 i : w.hits) out.push_back({uint32_t(i), w.colliders[size_t(i)].gen});
}

}  // namespace eng::phys
