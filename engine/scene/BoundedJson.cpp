/*
 * Builds a JSON document from nlohmann's parse events, dropping containers past a depth limit as
 * they arrive. Parse drives a BoundedBuilder, which writes values straight into the result through
 * a stack of open containers and records which top-level member each cut fell in. Depth applies
 * the same level count to a value that already exists.
 */
#include "engine/scene/BoundedJson.h"

#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Builds the document from the parser's events, skipping everything inside a
// container that opens past the bound. The parser itself keeps one bit per level.
class BoundedBuilder final : public nlohmann::json_sax<Json> {
public:
    BoundedBuilder(Json& root, int maxDepth, std::vector<std::string>& cut) : root_(root), maxDepth_(maxDepth), cut_(cut) {}

    const std::string& Error() const { return error_; }

    bool null() override { return Add(Json(nullptr)); }
    bool boolean(bool v) override { return Add(Json(v)); }
    bool number_integer(number_integer_t v) override { return Add(Json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Add(Json(v)); }
    bool number_float(number_float_t v, const string_t&) override { return Add(Json(v)); }
    bool string(string_t& v) override { return Add(Json(std::move(v))); }
    bool binary(binary_t& v) override { return Add(Json::binary(std::move(v))); }
    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool key(string_t& k) override {
        if (skipping_ > 0) return true;
        key_ = std::move(k);
        // With one container open this key belongs to the root object, so it is kept as the name
        // to report for cuts at any level below it.
        if (stack_.size() == 1) top_ = key_;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        const std::string what = e.what();
        const auto close = what.find("] ");
        error_ = Log::Escape(close != std::string::npos && !what.empty() && what[0] == '[' ? what.substr(close + 2) : what);
        return false;
    }

private:
    // Where the next value goes; null when it is the root.
    Json* Place(Json&& v) {
        if (stack_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Json& parent = *stack_.back();
        if (parent.is_array()) {
            if (stack_.size() == 1) top_ = "[" + std::to_string(parent.size()) + "]";
            parent.push_back(std::move(v));
            return &parent.back();
        }
        // A repeated key reuses its slot, so the last value wins.
        Json& slot = parent[key_];
        slot = std::move(v);
        return &slot;
    }

    bool Add(Json&& v) {
        if (skipping_ == 0) Place(std::move(v));
        return true;
    }

    bool Open(Json&& empty) {
        if (skipping_ > 0) {
            ++skipping_;
            return true;
        }
        // With maxDepth 2, {"a":[{"b":1}]} opens the object and the array, then skips the inner
        // object because two containers are already open. The result is {"a":[]} with "a" in the
        // cut list.
        if (static_cast<int>(stack_.size()) >= maxDepth_) {
            skipping_ = 1;
            if (stack_.empty()) {
                cut_.push_back("(the whole document)");
            } else {
                if (stack_.front()->is_array() && stack_.size() == 1)
                    top_ = "[" + std::to_string(stack_.front()->size()) + "]";
                // Several cuts in a row under one member are listed once.
                if (cut_.empty() || cut_.back() != top_) cut_.push_back(top_);
            }
            return true;
        }
        stack_.push_back(Place(std::move(empty)));
        return true;
    }

    bool Close() {
        // The skipped container itself counts as 1, so building resumes exactly when its own end
        // arrives.
        if (skipping_ > 0)
            --skipping_;
        else
            stack_.pop_back();
        return true;
    }

    Json& root_;
    int maxDepth_;
    std::vector<std::string>& cut_;
    // Open containers, outermost first. The pointers stay valid because only the innermost one
    // gains elements, so an array holding an open container is not reallocated.
    std::vector<Json*> stack_;
    std::string key_;
    std::string top_;
    std::string error_;
    int skipping_ = 0;
};

// `here` is the level `value` would have as a container. For [[1]] the number is visited at level
// 3 and returns 2. Past the limit the result is limit + 1, and every caller up the chain stops
// looping.
int DepthWithin(const Json& value, int limit, int here) {
    if (!value.is_structured()) return here - 1;
    if (here > limit) return here;
    int deepest = here;
    for (const Json& child : value) {
        deepest = std::max(deepest, DepthWithin(child, limit, here + 1));
        if (deepest > limit) break;
    }
    return deepest;
}

}  // namespace

BoundedJson::Result BoundedJson::Parse(std::string_view text, int maxDepth) {
    Result r;
    BoundedBuilder builder(r.value, maxDepth, r.cut);
    bool ok = false;
    try {
        ok = Json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::bad_alloc&) {
        r.error = "out of memory while parsing";
    }
    if (!ok) {
        // The error must not stay empty here, since Ok() tests nothing else. The half-built value
        // and its cuts are then discarded.
        if (r.error.empty()) r.error = builder.Error().empty() ? "not JSON" : builder.Error();
        r.value = Json(Json::value_t::discarded);
        r.cut.clear();
    }
    return r;
}

int BoundedJson::Depth(const Json& value, int limit) { return DepthWithin(value, limit, 1); }

}  // namespace engine
