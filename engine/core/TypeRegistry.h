#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"

namespace engine {

using Json = nlohmann::json;
class AssetLibrary;

/// What a field reader offers while a scene or prefab file is read: deferred
/// resolution of references (objects are all created first) and asset look-ups.
class FieldReader {
public:
    virtual ~FieldReader() = default;
    /// Resolves `path` (names from the file's root, "." = the file's root object)
    /// once every object of the file exists, then calls `assign` with the object;
    /// `assign` returns an error text or "" on success.
    virtual void DeferObject(const std::string& path, std::function<std::string(GameObject&)> assign) = 0;
    /// Loads (or reuses) the spawn template of that name.
    virtual Prefab LoadPrefab(const std::string& name, std::string& error) = 0;
    virtual AssetLibrary* Assets() = 0;
};

/// The art that values of a data file name, in the order they ask for it: atlases
/// by name and plain images by path under the asset roots. Gathered from a scene's
/// files before they are built, so that its pictures can be decoded meanwhile.
struct ArtNames {
    struct Entry {
        bool atlas = false;
        std::string name;
        bool operator==(const Entry&) const = default;
    };
    /// Each name once, first asked first.
    std::vector<Entry> entries;

    /// Adds a name not seen yet; an empty one is ignored.
    void AddAtlas(const std::string& name) { Add(true, name); }
    void AddImage(const std::string& path) { Add(false, path); }
    /// Adds the atlas of an "atlas/item" name; a bare name names no atlas.
    void AddAtlasOf(const std::string& qualified);

private:
    void Add(bool atlas, const std::string& name);
};

/// Reads and writes one field type from and to JSON. Specialise it for new field
/// types next to the type (render, audio and ui do so for their assets). A codec of
/// a type that names art also has `static void Art(const Json&, ArtNames&)`, which
/// adds what a value would load, without loading it and whatever the value holds.
template <class T, class Enable = void>
struct FieldCodec;

/// A field type whose codec says which art its values name.
template <class T>
concept NamesArt = requires(const Json& j, ArtNames& out) { FieldCodec<T>::Art(j, out); };

/// Longest list a field of data may hold: lists are read into memory element by
/// element, so a file must not be able to ask for millions of them.
inline constexpr std::size_t kMaxFieldListLength = 65536;

namespace detail {
std::string TypeError(const char* expected, const Json& got);
std::string ListTooLong(std::size_t size);
std::string NumberText(double v);
}

template <>
struct FieldCodec<float> {
    static constexpr const char* name = "number";
    static std::string Read(const Json& j, float& out, FieldReader&) {
        if (!j.is_number()) return detail::TypeError(name, j);
        out = j.get<float>();
        return {};
    }
    static Json Write(const float& v) { return v; }
};
template <>
struct FieldCodec<double> {
    static constexpr const char* name = "number";
    static std::string Read(const Json& j, double& out, FieldReader&) {
        if (!j.is_number()) return detail::TypeError(name, j);
        out = j.get<double>();
        return {};
    }
    static Json Write(const double& v) { return v; }
};
template <>
struct FieldCodec<int> {
    static constexpr const char* name = "integer";
    static std::string Read(const Json& j, int& out, FieldReader&) {
        if (!j.is_number_integer()) return detail::TypeError(name, j);
        const bool fits = j.is_number_unsigned() ? j.get<std::uint64_t>() <= 2147483647u
                                                 : j.get<std::int64_t>() >= -2147483648LL &&
                                                       j.get<std::int64_t>() <= 2147483647LL;
        if (!fits) return "integer " + j.dump() + " is out of range";
        out = j.get<int>();
        return {};
    }
    static Json Write(const int& v) { return v; }
};
template <>
struct FieldCodec<bool> {
    static constexpr const char* name = "bool";
    static std::string Read(const Json& j, bool& out, FieldReader&) {
        if (!j.is_boolean()) return detail::TypeError(name, j);
        out = j.get<bool>();
        return {};
    }
    static Json Write(const bool& v) { return v; }
};
template <>
struct FieldCodec<std::string> {
    static constexpr const char* name = "text";
    static std::string Read(const Json& j, std::string& out, FieldReader&) {
        if (!j.is_string()) return detail::TypeError(name, j);
        out = j.get<std::string>();
        return {};
    }
    static Json Write(const std::string& v) { return v; }
};
template <>
struct FieldCodec<glm::vec2> {
    static constexpr const char* name = "vector [x, y]";
    static std::string Read(const Json& j, glm::vec2& out, FieldReader&);
    static Json Write(const glm::vec2& v) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldCodec<glm::vec3> {
    static constexpr const char* name = "vector [x, y] or [x, y, z]";
    static std::string Read(const Json& j, glm::vec3& out, FieldReader&);
    static Json Write(const glm::vec3& v) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct FieldCodec<Color> {
    static constexpr const char* name = "colour [r, g, b(, a)] or \"#rrggbb(aa)\"";
    static std::string Read(const Json& j, Color& out, FieldReader&);
    static Json Write(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
};
template <>
struct FieldCodec<Prefab> {
    static constexpr const char* name = "spawn template name";
    static std::string Read(const Json& j, Prefab& out, FieldReader& r);
    static Json Write(const Prefab& p) { return p ? Json(p->Name()) : Json(nullptr); }
};
template <>
struct FieldCodec<Ref<GameObject>> {
    static constexpr const char* name = "object path";
    static std::string Read(const Json& j, Ref<GameObject>& out, FieldReader& r);
    static Json Write(const Ref<GameObject>& o) { return o ? Json(o->Name()) : Json(nullptr); }
};
/// A reference to a behaviour: the object path; the behaviour of the field's type
/// on that object is taken.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Behaviour, T>>> {
    static constexpr const char* name = "object path (of an object with the behaviour)";
    static std::string Read(const Json& j, Ref<T>& out, FieldReader& r) {
        out.Reset();
        if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return {};
        if (!j.is_string()) return detail::TypeError(name, j);
        std::string path = j.get<std::string>();
        Ref<T>* slot = &out;
        r.DeferObject(path, [slot, path](GameObject& o) -> std::string {
            T* t = o.Get<T>();
            if (!t) return "object \"" + path + "\" has no behaviour of the field's type";
            slot->Reset(t);
            return {};
        });
        return {};
    }
    static Json Write(const Ref<T>& t) { return t ? Json(t->Object().Name()) : Json(nullptr); }
};
template <class T>
struct FieldCodec<std::vector<T>> {
    static constexpr const char* name = "list";
    static std::string Read(const Json& j, std::vector<T>& out, FieldReader& r) {
        if (!j.is_array()) return detail::TypeError(name, j);
        if (j.size() > kMaxFieldListLength) return detail::ListTooLong(j.size());
        // Size first: deferred references point into the elements.
        out.clear();
        out.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            std::string err = FieldCodec<T>::Read(j[i], out[i], r);
            if (!err.empty()) return "element " + std::to_string(i) + ": " + err;
        }
        return {};
    }
    static Json Write(const std::vector<T>& v) {
        Json a = Json::array();
        for (const T& e : v) a.push_back(FieldCodec<T>::Write(e));
        return a;
    }
    static void Art(const Json& j, ArtNames& out)
        requires NamesArt<T>
    {
        if (!j.is_array()) return;
        for (const Json& e : j) FieldCodec<T>::Art(e, out);
    }
};

/// One field of a behaviour type, as the data files name it.
struct FieldInfo {
    std::string key;
    std::string typeName;
    std::function<std::string(Behaviour&, const Json&, FieldReader&)> read;
    std::function<Json(const Behaviour&)> write;
    /// Adds the art a value names; empty for fields that name none.
    std::function<void(const Json&, ArtNames&)> art;
};

/// An operation that data (buttons, animation events, gear events, Invoke) may call
/// by name; it takes no argument or one of a field type.
struct OperationInfo {
    std::string name;
    std::string argumentType;  // empty: no argument
    std::function<std::string(const Json&)> checkArgument;
    std::function<void(Behaviour&, const Json*)> call;
    /// Calls it; a missing argument is the type's default value.
    void Call(Behaviour& target, const Json* argument) const { call(target, argument); }
};

/// The range a number field may take in data. Counts and sizes that the engine
/// allocates or loops over carry one, so no file can ask for billions of anything.
template <class M>
struct FieldRange {
    M minimum;
    M maximum;
};

/// Everything the engine knows of one behaviour type.
struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Behaviour>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const FieldInfo* FindField(std::string_view key) const;
    const OperationInfo* FindOperation(std::string_view name) const;
};

/// The builder a behaviour's static `Describe(TypeBuilder&)` fills in: its fields
/// (key and member; the default is the member's initial value) and operations.
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class C, class M>
    TypeBuilder& Field(const char* key, M C::*member) {
        static_assert(std::is_base_of_v<Behaviour, C>);
        FieldInfo f;
        f.key = key;
        f.typeName = FieldCodec<M>::name;
        f.read = [member](Behaviour& b, const Json& j, FieldReader& r) {
            return FieldCodec<M>::Read(j, static_cast<C&>(b).*member, r);
        };
        f.write = [member](const Behaviour& b) { return FieldCodec<M>::Write(static_cast<const C&>(b).*member); };
        if constexpr (NamesArt<M>) f.art = [](const Json& j, ArtNames& out) { FieldCodec<M>::Art(j, out); };
        Replace(info_.fields, std::move(f), &FieldInfo::key);
        return *this;
    }

    /// A field whose value data may set only within `range` (a NaN is out of it).
    template <class C, class M>
    TypeBuilder& Field(const char* key, M C::*member, FieldRange<M> range) {
        static_assert(std::is_arithmetic_v<M>);
        return Field(key, member, [range](const M& v) -> std::string {
            if (v >= range.minimum && v <= range.maximum) return {};
            return "must be from " + detail::NumberText(static_cast<double>(range.minimum)) + " to " +
                   detail::NumberText(static_cast<double>(range.maximum)) + ", got " +
                   detail::NumberText(static_cast<double>(v));
        });
    }

    /// A field whose value read from data must also pass `check` ("" or the reason
    /// the file is refused).
    template <class C, class M, class Check>
        requires std::is_invocable_r_v<std::string, Check, const M&>
    TypeBuilder& Field(const char* key, M C::*member, Check check) {
        Field(key, member);
        Find(key)->read = [member, check](Behaviour& b, const Json& j, FieldReader& r) -> std::string {
            M& value = static_cast<C&>(b).*member;
            if (std::string err = FieldCodec<M>::Read(j, value, r); !err.empty()) return err;
            return check(value);
        };
        return *this;
    }

    template <class C>
    TypeBuilder& Operation(const char* name, void (C::*fn)()) {
        OperationInfo op;
        op.name = name;
        op.checkArgument = [](const Json&) { return std::string(); };
        op.call = [fn](Behaviour& b, const Json*) { (static_cast<C&>(b).*fn)(); };
        Replace(info_.operations, std::move(op), &OperationInfo::name);
        return *this;
    }
    template <class C, class A>
    TypeBuilder& Operation(const char* name, void (C::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        OperationInfo op;
        op.name = name;
        op.argumentType = FieldCodec<Arg>::name;
        op.checkArgument = [](const Json& j) {
            Arg probe{};
            NullReader r;
            return FieldCodec<Arg>::Read(j, probe, r);
        };
        op.call = [fn](Behaviour& b, const Json* j) {
            Arg value{};
            if (j) {
                NullReader r;
                FieldCodec<Arg>::Read(*j, value, r);
            }
            (static_cast<C&>(b).*fn)(value);
        };
        Replace(info_.operations, std::move(op), &OperationInfo::name);
        return *this;
    }

private:
    FieldInfo* Find(const char* key) {
        for (FieldInfo& f : info_.fields)
            if (f.key == key) return &f;
        return nullptr;
    }
    // Arguments are plain values; references and templates are not allowed there.
    struct NullReader final : FieldReader {
        void DeferObject(const std::string&, std::function<std::string(GameObject&)>) override {}
        Prefab LoadPrefab(const std::string&, std::string& error) override {
            error = "not allowed here";
            return nullptr;
        }
        AssetLibrary* Assets() override { return nullptr; }
    };
    template <class V, class K>
    static void Replace(std::vector<V>& list, V item, K V::*key) {
        for (auto& existing : list)
            if (existing.*key == item.*key) {
                existing = std::move(item);
                return;
            }
        list.push_back(std::move(item));
    }
    TypeInfo& info_;
};

/// The explicit list of behaviour types that data files may name.
class TypeRegistry {
public:
    template <class T>
    TypeInfo& Register(const std::string& name) {
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->type = typeid(T);
        info->create = [] {
            auto b = std::make_unique<T>();
            b->SetFrameHooks(FrameHooksOf<T>());
            return std::unique_ptr<Behaviour>(std::move(b));
        };
        TypeBuilder builder(*info);
        T::Describe(builder);
        TypeInfo& ref = *info;
        byType_[ref.type] = &ref;
        byName_[name] = &ref;
        types_.push_back(std::move(info));
        return ref;
    }
    /// Another name for a registered type (old scene files).
    void Alias(const std::string& alias, const std::string& name);

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    const TypeInfo* TypeOf(const Behaviour& b) const { return Find(std::type_index(typeid(b))); }
    std::vector<const TypeInfo*> All() const;

    /// Creates a behaviour of that type (not yet attached).
    std::unique_ptr<Behaviour> Create(const TypeInfo& type) const;

private:
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::map<std::string, TypeInfo*, std::less<>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

/// A list of operations bound in data ("when clicked: call MenuManager.Pause on
/// Canvas/Menu"). Each entry: {"target": path, "op": name, "type": optional
/// behaviour type, "arg": optional argument}.
struct BoundCall {
    Ref<Behaviour> target;
    const OperationInfo* operation = nullptr;
    Json argument;
    std::string targetPath;
};
struct CallList {
    std::vector<BoundCall> calls;
    /// Calls every bound operation whose target still exists, in order.
    void Invoke() const;
    bool Empty() const { return calls.empty(); }
    /// Adds a call from code.
    void Add(Behaviour& target, const OperationInfo& op, Json argument = nullptr);
};
template <>
struct FieldCodec<CallList> {
    static constexpr const char* name = "list of bound calls";
    static std::string Read(const Json& j, CallList& out, FieldReader& r);
    static Json Write(const CallList& c);
};

}  // namespace engine
