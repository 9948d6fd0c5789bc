/*
 * Converts between JSON field values and XML text. Writing walks the JSON and makes an element for
 * each value. Reading parses the text, gets the saved form of a fresh record from the shape
 * function, and lets Reader walk the elements beside that shape so that each text takes its
 * field's kind. List items, which a fresh record need not show, are learnt by probing and cached;
 * where no shape is known, the kind is inferred from the text. A ContentError raised during the
 * walk leaves ReadFields as an XmlError naming the source.
 */
#include "engine/xml/xml_record.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <variant>
#include <vector>

#include <pugixml.hpp>

namespace engine::xml {
namespace {

constexpr const char* kNil = "nil";
constexpr size_t kMaxDepth = 128;  // deeper documents are refused before they can exhaust the stack

void CheckDepth(size_t depth) {
    if (depth > kMaxDepth)
        throw ContentError("elements are nested deeper than " + std::to_string(kMaxDepth) + " levels");
}

// The float test must precede is_number, which is true for floats as well. Objects and nulls both
// end up as "Item".
const char* ItemName(const Json& item) {
    if (item.is_string()) return "string";
    if (item.is_boolean()) return "boolean";
    if (item.is_number_float()) return "float";
    if (item.is_number()) return "int";
    if (item.is_array()) return "Array";
    return "Item";
}

// Empty objects, lists and strings all leave an element without content; the reader tells them
// apart by the field's shape.
void WriteValue(pugi::xml_node element, const Json& value) {
    if (value.is_null()) {
        element.append_attribute(kNil) = "true";
    } else if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it)
            WriteValue(element.append_child(it.key().c_str()), it.value());
    } else if (value.is_array()) {
        for (auto& item : value) WriteValue(element.append_child(ItemName(item)), item);
    } else if (value.is_string()) {
        element.text().set(value.get<std::string>().c_str());
    } else {
        element.text().set(value.dump().c_str());  // numbers keep every digit they need
    }
}

// A step of a field path: a member name or the first item of a list.
using Step = std::variant<std::string, int>;
using FieldPath = std::vector<Step>;

// The path Levels, first item, Number gives "/Levels[]/Number". The item's index is left out, so
// all items of a list share one key.
std::string PathKey(const FieldPath& path) {
    std::string key;
    for (auto& s : path) key += std::holds_alternative<int>(s) ? std::string("[]") : "/" + std::get<std::string>(s);
    return key;
}

// Builds the nesting from the outside in, `at` being the steps already used: Levels, first item,
// Number with leaf 1 gives {"Levels":[{"Number":1}]}.
Json Patch(const FieldPath& path, size_t at, const Json& leaf) {
    if (at == path.size()) return leaf;
    if (std::holds_alternative<int>(path[at])) return Json::array({Patch(path, at + 1, leaf)});
    Json j = Json::object();
    j[std::get<std::string>(path[at])] = Patch(path, at + 1, leaf);
    return j;
}

// Returns null when a step is missing or a list is empty. The result points into `j` and is valid
// only as long as `j` is.
const Json* Follow(const Json& j, const FieldPath& path) {
    const Json* at = &j;
    for (auto& s : path) {
        if (std::holds_alternative<int>(s)) {
            if (!at->is_array() || at->empty()) return nullptr;
            at = &(*at)[0];
        } else {
            auto it = at->find(std::get<std::string>(s));
            if (it == at->end()) return nullptr;
            at = &*it;
        }
    }
    return at;
}

class Reader {
public:
    Reader(const FieldShape& shape) : shape_(shape) {}

    // `path` holds one step per element level below the root. Each step pushed is popped again
    // after the child, since both the depth check and the item lookup rely on it matching the
    // current element.
    Json Convert(pugi::xml_node element, const Json& shape, FieldPath& path) {
        CheckDepth(path.size());
        if (element.attribute(kNil).as_bool()) return nullptr;
        if (shape.is_object()) {
            Json out = Json::object();
            for (pugi::xml_node child : element.children()) {
                if (child.type() != pugi::node_element) continue;
                path.emplace_back(std::string(child.name()));
                auto known = shape.find(child.name());
                // An element missing from the shape is still kept, with an inferred value, so that
                // loading the record gets to see it. Of several children with the same name, the
                // last one wins.
                out[child.name()] = Convert(child, known == shape.end() ? Json() : *known, path);
                path.pop_back();
            }
            return out;
        }
        if (shape.is_array()) {
            Json out = Json::array();
            path.emplace_back(0);
            const Json item = ItemShape(path);
            for (pugi::xml_node child : element.children())
                if (child.type() == pugi::node_element) out.push_back(Convert(child, item, path));
            path.pop_back();
            return out;
        }
        // Reached for elements the shape does not know and for fields that a fresh record saves as
        // null.
        if (shape.is_null()) return Infer(element, path.size());
        return Scalar(element.text().get(), shape);
    }

private:
    // What one item of the list at `path` (ending in the item step) looks like: learnt by
    // loading a one-item list of each kind into a fresh record; null when no kind fits.
    Json ItemShape(const FieldPath& path) {
        std::string key = PathKey(path);
        auto& cache = Cache();
        if (auto it = cache.find(key); it != cache.end()) return it->second;
        Json found;
        FieldPath list(path.begin(), path.end() - 1);
        // The first kind that loads and is still there after saving wins; a ContentError just
        // means that the next one is tried. For the path Levels, item, Names, item the record is
        // given {"Levels":[{"Names":[probe]}]}.
        for (const Json& probe : {Json::object(), Json::array(), Json(""), Json(0), Json(true)}) {
            try {
                Json saved = shape_(Patch(list, 0, Json::array({probe})));
                if (const Json* item = Follow(saved, path)) {
                    // Taken from the saved record, not from the probe: an empty object comes back
                    // with the fields that the item type saves.
                    found = *item;
                    break;
                }
            } catch (const ContentError&) {
            }
        }
        // A null result is stored too, so a list that fits no kind is probed only once.
        cache[key] = found;
        return found;
    }

    // Keyed by the address of the shape function, so that object has to stay in place for the rest
    // of the program, as the static in ShapeOf does.
    std::map<std::string, Json>& Cache() {
        static std::map<const FieldShape*, std::map<std::string, Json>> caches;
        return caches[&shape_];
    }

    // Text that does not read as the field's kind is returned as a string instead of being dropped
    // or converted.
    static Json Scalar(const char* text, const Json& shape) {
        std::string s = text;
        if (shape.is_string()) return s;
        if (shape.is_boolean()) {
            if (s == "true") return true;
            if (s == "false") return false;
            return s;
        }
        if (shape.is_number()) {
            // Parsing without exceptions yields a value that is not a number on failure. "007" is
            // not valid JSON, so it stays a string here; "2.5" becomes a float even where the
            // shape holds an integer.
            Json n = Json::parse(s, nullptr, false);
            return n.is_number() ? n : Json(s);
        }
        return s;
    }

    // Without a known kind: children make an object, text that reads as a number or a boolean
    // is one, anything else is a string.
    static Json Infer(pugi::xml_node element, size_t depth) {
        // Infer calls itself without going through Convert, so it has to check the depth on its
        // own.
        CheckDepth(depth);
        bool hasChildren = false;
        Json out = Json::object();
        for (pugi::xml_node child : element.children()) {
            if (child.type() != pugi::node_element) continue;
            hasChildren = true;
            out[child.name()] = child.attribute(kNil).as_bool() ? Json() : Infer(child, depth + 1);
        }
        if (hasChildren) return out;
        std::string s = element.text().get();
        Json scalar = Json::parse(s, nullptr, false);
        // "12" becomes a number and "true" a boolean, but "null" or "[1]", though valid JSON, stay
        // strings.
        return scalar.is_number() || scalar.is_boolean() ? scalar : Json(s);
    }

    const FieldShape& shape_;
};

std::pair<int, int> LineAndColumn(std::string_view text, ptrdiff_t offset) {
    int line = 1, column = 1;
    for (ptrdiff_t i = 0; i < offset && size_t(i) < text.size(); ++i) {
        if (text[size_t(i)] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

}  // namespace

std::string WriteFields(const std::string& rootName, const Json& fields) {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-16";
    WriteValue(doc.append_child(rootName.c_str()), fields);
    std::ostringstream out;
    // The flag only stops pugixml from adding a declaration of its own; the node appended above is
    // still written.
    doc.save(out, "  ", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
    return std::move(out).str();
}

std::optional<Json> ReadFields(std::string_view text, const std::string& rootName, const std::string& source,
                               const FieldShape& shape) {
    pugi::xml_document doc;
    // parse_ws_pcdata_single keeps whitespace that is an element's only content, so a string field
    // holding one space survives, while indentation between elements is dropped.
    pugi::xml_parse_result result = doc.load_buffer(
        text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
    if (!result) {
        auto [line, column] = LineAndColumn(text, result.offset);
        throw XmlError(source + ": " + result.description() + " at line " + std::to_string(line) + ", column " +
                       std::to_string(column));
    }
    pugi::xml_node root = doc.document_element();
    if (rootName != root.name()) return std::nullopt;
    Reader reader(shape);
    FieldPath path;
    try {
        return reader.Convert(root, shape(Json::object()), path);
    } catch (const ContentError& e) {
        throw XmlError(source + ": " + e.what());
    }
}

std::string detail::Demangle(const char* name) {
    int status = 0;
    // __cxa_demangle returns memory from malloc, hence the free deleter. If it fails, the raw name
    // is used. "engine::Settings" is cut to "Settings".
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && plain ? plain.get() : name;
    size_t colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

}  // namespace engine::xml
