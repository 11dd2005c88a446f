/*
 * Provides the XML building blocks with which records are written and read. Emitter appends
 * indented elements to one string, and an Open must be matched by a Close that gets its mark. For
 * reading, Parse checks the document and returns its root, and the ReadLeaf overloads turn single
 * elements into values. A reader that fails reports the reason to the ReadContext and returns
 * false, so callers can stop at the first failure.
 */
#include "data/SerializerHelper.h"

#include "engine/crypto/InvariantText.h"

#include <charconv>

namespace QuennUtilities::SerializerDetail {
namespace {
// Text content escaped by hand: besides &, < and >, a CR is written as a character
// reference so that it survives the line-end normalisation every XML reader applies,
// and other control characters as references too.
void AppendEscaped(std::string& out, std::string_view text) {
    for (const char ch : text) {
        // Where char is signed, the bytes of a multi-byte UTF-8 character are negative and would
        // pass the test for control characters below; as unsigned they are copied unchanged.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\t':
        case '\n': out.push_back(ch); break;
        default:
            if (c < 0x20 || c == 0x7F) {
                static constexpr char hex[] = "0123456789ABCDEF";
                out += "&#x";
                // Leaves out a leading zero: a CR (0x0D) is written with the single digit D, 0x7F
                // with the two digits 7F.
                if (c >= 16) out.push_back(hex[c >> 4]);
                out.push_back(hex[c & 15]);
                out.push_back(';');
            } else {
                out.push_back(ch);
            }
        }
    }
}

// Names the element and its parent for error texts, never the content. The type test leaves out
// the document node, which is the parent of a root element.
std::string Where(pugi::xml_node e) {
    std::string s = "<";
    s += e.name();
    s += ">";
    if (pugi::xml_node p = e.parent(); p && p.type() == pugi::node_element) {
        s += " in <";
        s += p.name();
        s += ">";
    }
    return s;
}

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
std::string_view XmlTrim(std::string_view t) {
    while (!t.empty() && IsXmlSpace(t.front())) t.remove_prefix(1);
    while (!t.empty() && IsXmlSpace(t.back())) t.remove_suffix(1);
    return t;
}
} // namespace

void Emitter::Declaration() { out_ += "<?xml version=\"1.0\" encoding=\"utf-8\"?>"; }

// The line break comes before an element, not after it, so the output has no trailing newline. At
// depth 2 the element starts after four spaces.
void Emitter::Indent() {
    out_.push_back('\n');
    out_.append(static_cast<std::size_t>(depth_) * 2, ' ');
}

void Emitter::Leaf(const char* name, std::string_view text) {
    if (text.empty()) { Empty(name); return; }
    Indent();
    out_.push_back('<');
    out_ += name;
    out_.push_back('>');
    AppendEscaped(out_, text);
    out_ += "</";
    out_ += name;
    out_.push_back('>');
}

void Emitter::Empty(const char* name) {
    Indent();
    out_.push_back('<');
    out_ += name;
    out_ += " />";
}

// The returned size is the mark for Close: as long as the output has not grown past it, the
// element has no content.
std::size_t Emitter::Open(const char* name) {
    Indent();
    out_.push_back('<');
    out_ += name;
    out_.push_back('>');
    ++depth_;
    return out_.size();
}

void Emitter::Close(const char* name, std::size_t mark) {
    // Lowered before Indent, so that the closing tag lines up with the opening one.
    --depth_;
    if (out_.size() == mark) {
        out_.pop_back(); // the '>' of the opening tag
        out_ += " />";
        return;
    }
    Indent();
    out_ += "</";
    out_ += name;
    out_.push_back('>');
}

std::string Int(int32_t v) {
    // Enough for the longest value, -2147483648 with its 11 characters, so the conversion cannot
    // run out of room.
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string Float(float v) { return engine::InvariantText::FormatFloat(v); }

void WriteDate(Emitter& e, const char* name, const DateTime& v) { e.Leaf(name, v.ToRoundTripString()); }

// Gives the element's text without a copy in the usual case of a single text node. Otherwise, for
// example when a comment splits the text or it is CDATA, the pieces are joined in scratch. The
// view therefore points into the document or into scratch, and both must outlive it.
bool TextView(pugi::xml_node e, std::string_view& out, std::string& scratch, ReadContext& ctx) {
    pugi::xml_node first = e.first_child();
    if (!first) {
        out = {};
        return true;
    }
    if (!first.next_sibling() && first.type() == pugi::node_pcdata) {
        out = first.value();
        return true;
    }
    if (!Text(e, scratch, ctx)) return false;
    out = scratch;
    return true;
}

// Joins all text and CDATA children in document order; an element without children gives an empty
// string.
bool Text(pugi::xml_node e, std::string& out, ReadContext& ctx) {
    out.clear();
    for (pugi::xml_node c = e.first_child(); c; c = c.next_sibling()) {
        switch (c.type()) {
        case pugi::node_pcdata:
        case pugi::node_cdata: out += c.value(); break;
        case pugi::node_element: return ctx.Fail(Where(e) + " holds elements where a value belongs");
        default: break; // comments and processing instructions
        }
    }
    return true;
}

// The attribute is looked up by its literal name, prefix included, without resolving namespaces.
bool IsNil(pugi::xml_node e) {
    const pugi::xml_attribute nil = e.attribute("xsi:nil");
    return nil && XmlTrim(nil.value()) == "true";
}

// Accepts surrounding white space but only these four lower-case spellings; on failure v keeps its
// value.
bool ReadLeaf(pugi::xml_node e, bool& v, ReadContext& ctx) {
    std::string scratch;
    std::string_view text;
    if (!TextView(e, text, scratch, ctx)) return false;
    const std::string_view t = XmlTrim(text);
    if (t == "true" || t == "1") v = true;
    else if (t == "false" || t == "0") v = false;
    else return ctx.Fail(Where(e) + " is not a boolean");
    return true;
}

bool ReadLeaf(pugi::xml_node e, int32_t& v, ReadContext& ctx) {
    std::string scratch;
    std::string_view text;
    if (!TextView(e, text, scratch, ctx)) return false;
    const auto n = engine::InvariantText::ParseInt32(XmlTrim(text));
    if (!n) return ctx.Fail(Where(e) + " is not a 32-bit integer");
    v = *n;
    return true;
}

bool ReadLeaf(pugi::xml_node e, float& v, ReadContext& ctx) {
    std::string scratch;
    std::string_view text;
    if (!TextView(e, text, scratch, ctx)) return false;
    const auto f = engine::InvariantText::ParseFloat(XmlTrim(text));
    if (!f) return ctx.Fail(Where(e) + " is not a float");
    v = *f;
    return true;
}

// Not trimmed, unlike numbers and booleans: spaces at the ends belong to the string.
bool ReadLeaf(pugi::xml_node e, std::string& v, ReadContext& ctx) { return Text(e, v, ctx); }

// Keeps null and empty apart: a nil element resets v, while an element without text gives an empty
// string.
bool ReadLeaf(pugi::xml_node e, std::optional<std::string>& v, ReadContext& ctx) {
    if (IsNil(e)) {
        v.reset();
        return true;
    }
    std::string text;
    if (!Text(e, text, ctx)) return false;
    v = std::move(text);
    return true;
}

bool ReadLeaf(pugi::xml_node e, DateTime& v, ReadContext& ctx) {
    std::string text;
    if (!Text(e, text, ctx)) return false;
    const auto t = DateTime::ParseRoundTrip(text);
    if (!t) return ctx.Fail(Where(e) + " is not an ISO 8601 date-time");
    v = *t;
    return true;
}

// Takes the components in any order. Unknown names are skipped, the first of a repeated component
// wins, and one that is missing leaves the value v already had.
bool ReadLeaf(pugi::xml_node e, engine::Vec3& v, ReadContext& ctx) {
    bool got[3] = {false, false, false};
    for (pugi::xml_node c = e.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        const char* n = c.name();
        const int i = std::strcmp(n, "x") == 0 ? 0 : std::strcmp(n, "y") == 0 ? 1 : std::strcmp(n, "z") == 0 ? 2 : -1;
        if (i < 0 || got[i]) continue;
        got[i] = true;
        if (!ReadLeaf(c, i == 0 ? v.x : i == 1 ? v.y : v.z, ctx)) return false;
    }
    return true;
}

bool FailEnum(pugi::xml_node e, ReadContext& ctx) { return ctx.Fail(Where(e) + " is not a member name of its enumeration"); }

// The returned node points into doc, which must live as long as the node is used. An empty node
// means failure, with the reason already in ctx.
pugi::xml_node Parse(pugi::xml_document& doc, std::string_view text, const char* rootName, ReadContext& ctx) {
    // As a fragment, so that text outside the root element stays visible and can be refused.
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_fragment;
    // The white space option keeps a text of nothing but spaces when it is its element's only
    // child, so such a string is read back whole, while the indentation between elements is
    // dropped.
    const pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
    if (!result) {
        ctx.Fail(std::string("XML is not well-formed (") + result.description() + " at offset " +
                 std::to_string(result.offset) + ")");
        return {};
    }
    pugi::xml_node root;
    for (pugi::xml_node c = doc.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
            if (!XmlTrim(c.value()).empty()) {
                ctx.Fail("XML has text outside the root element");
                return {};
            }
        } else if (c.type() == pugi::node_element) {
            if (root) {
                ctx.Fail("XML has more than one root element");
                return {};
            }
            root = c;
        }
    }
    // Needed because a fragment may be empty: a text without any element parses without an error.
    if (!root) {
        ctx.Fail("XML has no root element");
        return {};
    }
    // Keeps a well-formed record of another type from being read as this one.
    if (std::strcmp(root.name(), rootName) != 0) {
        ctx.Fail(std::string("XML root element is not <") + rootName + ">");
        return {};
    }
    return root;
}

} // namespace QuennUtilities::SerializerDetail
