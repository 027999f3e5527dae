#pragma once
// The run report: one JSON object printed at exit by `--report`. Components add their fields.
#include <nlohmann/json.hpp>
#include <string_view>

namespace eng {

class Report {
public:
    using Json = nlohmann::ordered_json;
    template <class V>
    void set(std::string_view key, V&& value) {
        data_[std::string(key)] = std::forward<V>(value);
    }
    Json& data() { return data_; }
    const Json& data() const { return data_; }
    void clear() { data_ = Json::object(); }

private:
    Json data_ = Json::object();
};

}  // namespace eng
