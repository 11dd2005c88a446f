#pragma once
// The XML form of the stored records.
//
// A record lists its stored members once, in declaration order:
//     static constexpr const char* XmlName = "PlayerData";
//     template <class Self, class V> static void Members(Self& s, V&& v) { v("Coins", s.Coins); ... }
// Serialize walks that list to write, Deserialize walks it to match elements.
//
// Written form: the declaration `<?xml version="1.0" encoding="utf-8"?>`, two spaces of
// indent per level, the root named after the record, one element per member named
// after it. Integers in decimal, booleans "true"/"false", enumerations by member name,
// floats in the shortest text that reads back exactly, date-times in the round-trip
// ISO 8601 form. A null text is left out; an empty one is an empty element. Lists are
// flat: one element per item named after the list; an item that is itself a list holds
// one element per inner item, named after the inner type.
//
// Reading: elements are matched by name and unknown ones skipped; a member without an
// element keeps its constructor value; list items are appended to the constructed list.
// Malformed XML, another root, or a value that does not parse as its member's type fails
// the whole read: nothing partly read is ever handed out.
#include "data/DateTime.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace QuennUtilities {

namespace SerializerDetail {

template <class T>
concept Record = requires {
    { T::XmlName } -> std::convertible_to<const char*>;
};
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type {};
template <class T> struct IsShared : std::false_type {};
template <class T> struct IsShared<std::shared_ptr<std::vector<T>>> : std::true_type {};
template <class T> inline constexpr bool IsList = IsVector<T>::value || IsShared<T>::value;

// Appends indented lines to one string.
class Emitter {
public:
    explicit Emitter(std::string& out) : out_(out) {}
    void Declaration();
    void Leaf(const char* name, std::string_view text); // <name>text</name> or <name />
    std::size_t Open(const char* name);                 // <name>, returns a mark for Close
    void Close(const char* name, std::size_t mark);     // </name>, or <name /> when nothing was added
    void Empty(const char* name);
private:
    void Indent();
    std::string& out_;
    int depth_ = 0;
};

std::string Int(int32_t v);
std::string Float(float v);
void WriteDate(Emitter& e, const char* name, const DateTime& v);

struct Writer {
    Emitter& e;
    void operator()(const char* name, const bool& v) const { e.Leaf(name, v ? "true" : "false"); }
    void operator()(const char* name, const int32_t& v) const { e.Leaf(name, Int(v)); }
    void operator()(const char* name, const float& v) const { e.Leaf(name, Float(v)); }
    void operator()(const char* name, const std::string& v) const { e.Leaf(name, v); }
    void operator()(const char* name, const std::optional<std::string>& v) const { if (v) e.Leaf(name, *v); }
    void operator()(const char* name, const DateTime& v) const { WriteDate(e, name, v); }
    void operator()(const char* name, const engine::Vec3& v) const {
        const std::size_t mark = e.Open(name);
        e.Leaf("x", Float(v.x));
        e.Leaf("y", Float(v.y));
        e.Leaf("z", Float(v.z));
        e.Close(name, mark);
    }
    template <class E>
        requires std::is_enum_v<E>
    void operator()(const char* name, const E& v) const {
        const std::string_view n = EnumName(v);
        // Only a programming error gets here with a non-member value; the number keeps
        // the record writable, and reading it back fails into the defaults.
        e.Leaf(name, n.empty() ? Int(static_cast<int32_t>(v)) : std::string(n));
    }
    template <Record R>
    void operator()(const char* name, const R& r) const {
        const std::size_t mark = e.Open(name);
        R::Members(r, *this);
        e.Close(name, mark);
    }
    template <class T>
    void operator()(const char* name, const std::vector<T>& list) const {
        for (const T& item : list) Item(name, item);
    }
    template <class T>
    void operator()(const char* name, const std::shared_ptr<std::vector<T>>& list) const {
        if (list) (*this)(name, *list);
    }
private:
    template <Record R>
    void Item(const char* name, const R& r) const { (*this)(name, r); }
    template <Record R>
    void Item(const char* name, const std::vector<R>& inner) const {
        const std::size_t mark = e.Open(name);
        for (const R& r : inner) (*this)(R::XmlName, r);
        e.Close(name, mark);
    }
};

struct ReadContext {
    std::string error;
    bool Fail(std::string why) {
        if (error.empty()) error = std::move(why);
        return false;
    }
};

// The element's text; fails when it holds elements instead.
bool Text(pugi::xml_node e, std::string& out, ReadContext& ctx);
// The same without a copy in the usual case of a single text node; `scratch` holds
// the joined text otherwise.
bool TextView(pugi::xml_node e, std::string_view& out, std::string& scratch, ReadContext& ctx);
bool IsNil(pugi::xml_node e);
bool ReadLeaf(pugi::xml_node e, bool& v, ReadContext& ctx);
bool ReadLeaf(pugi::xml_node e, int32_t& v, ReadContext& ctx);
bool ReadLeaf(pugi::xml_node e, float& v, ReadContext& ctx);
bool ReadLeaf(pugi::xml_node e, std::string& v, ReadContext& ctx);
bool ReadLeaf(pugi::xml_node e, std::optional<std::string>& v, ReadContext& ctx);
bool ReadLeaf(pugi::xml_node e, DateTime& v, ReadContext& ctx);
bool ReadLeaf(pugi::xml_node e, engine::Vec3& v, ReadContext& ctx);
bool FailEnum(pugi::xml_node e, ReadContext& ctx);

template <class E>
    requires std::is_enum_v<E>
bool ReadLeaf(pugi::xml_node e, E& v, ReadContext& ctx) {
    std::string scratch;
    std::string_view text;
    if (!TextView(e, text, scratch, ctx)) return false;
    // By exact member name, as written; numbers and unknown names do not fit.
    if (!EnumFromName(text, v)) return FailEnum(e, ctx);
    return true;
}

template <Record R>
bool ReadRecord(pugi::xml_node element, R& r, ReadContext& ctx);

template <Record R>
bool ReadLeaf(pugi::xml_node e, R& r, ReadContext& ctx) { return ReadRecord(e, r, ctx); }

template <Record R>
bool ReadItem(pugi::xml_node e, std::vector<R>& list, ReadContext& ctx) {
    R item{};
    if (!ReadRecord(e, item, ctx)) return false;
    list.push_back(std::move(item));
    return true;
}
template <Record R>
bool ReadItem(pugi::xml_node e, std::vector<std::vector<R>>& list, ReadContext& ctx) {
    std::vector<R> inner;
    for (pugi::xml_node c = e.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element || std::strcmp(c.name(), R::XmlName) != 0) continue;
        if (!ReadItem(c, inner, ctx)) return false;
    }
    list.push_back(std::move(inner));
    return true;
}
template <class T>
bool ReadItem(pugi::xml_node e, std::shared_ptr<std::vector<T>>& list, ReadContext& ctx) {
    if (!list) list = std::make_shared<std::vector<T>>();
    return ReadItem(e, *list, ctx);
}

// Offered each child element in turn; the member of the same name reads it.
struct Matcher {
    pugi::xml_node child;
    const char* childName;
    ReadContext& ctx;
    uint64_t& seen;
    int index = 0;
    bool done = false;
    bool ok = true;

    template <class T>
    void operator()(const char* name, T& field) {
        const int i = index++;
        if (done || std::strcmp(name, childName) != 0) return;
        done = true;
        if constexpr (IsList<T>) {
            ok = ReadItem(child, field, ctx);
        } else {
            // A repeated element of a single member is skipped, like any unknown one.
            const uint64_t bit = uint64_t(1) << i;
            if (seen & bit) return;
            seen |= bit;
            ok = ReadLeaf(child, field, ctx);
        }
    }
};

template <Record R>
bool ReadRecord(pugi::xml_node element, R& r, ReadContext& ctx) {
    uint64_t seen = 0;
    for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        Matcher m{c, c.name(), ctx, seen};
        R::Members(r, m);
        if (!m.ok) return false;
    }
    return true;
}

// Parses the text and returns its root element when it is named rootName.
pugi::xml_node Parse(pugi::xml_document& doc, std::string_view text, const char* rootName, ReadContext& ctx);

} // namespace SerializerDetail

class SerializerHelper {
public:
    template <SerializerDetail::Record R>
    static std::string Serialize(const R& record) {
        std::string out;
        out.reserve(1024);
        SerializerDetail::Emitter e(out);
        e.Declaration();
        SerializerDetail::Writer{e}(R::XmlName, record);
        return out;
    }

    // A freshly constructed record filled from the text, or empty (with the reason in
    // *error) when the text is not that record's XML form.
    template <SerializerDetail::Record R>
    static std::optional<R> Deserialize(std::string_view text, std::string* error = nullptr) {
        SerializerDetail::ReadContext ctx;
        pugi::xml_document doc;
        pugi::xml_node root = SerializerDetail::Parse(doc, text, R::XmlName, ctx);
        std::optional<R> record;
        if (root) {
            record.emplace();
            if (!SerializerDetail::ReadRecord(root, *record, ctx)) record.reset();
        }
        if (!record && error) *error = ctx.error;
        return record;
    }
};

} // namespace QuennUtilities
