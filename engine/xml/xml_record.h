// XML documents of described records: one record per document, the root element named after
// the record's class, one child element per field in declaration order, nested records and
// lists as nested elements.
//
//   <?xml version="1.0" encoding="utf-16"?>
//   <Settings>
//     <Volume>0.5</Volume>
//     <Names><string>a</string><string>b</string></Names>
//     <Levels><Item><Number>1</Number></Item></Levels>
//     <Target nil="true" />
//   </Settings>
//
// - Written text is UTF-8. The declaration names "utf-16", as an in-memory writer of the
//   platform's string type would; readers ignore the declared encoding and read UTF-8.
// - List items are named after their kind (string, int, float, boolean, Item, Array); readers
//   do not look at item names. An empty reference or asset is an element with nil="true".
// - Reading is guided by the field descriptions: each element's text becomes the field's own
//   kind of value, so "007" stays a string where the field is one. Elements the record does not
//   describe are errors.
// - Malformed text throws XmlError with the parser's message, the source and the line and
//   column; a well-formed document with another root element holds no record (nullopt).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/reflect/class_builder.h"

namespace engine {

class XmlError : public ContentError {
public:
    using ContentError::ContentError;
};

namespace xml {
// How a reader learns each field's kind from the record's description: loads `patch` (some of
// the record's fields) into a fresh record and saves it whole again.
using FieldShape = std::function<Json(const Json& patch)>;

// The shape of a described record T.
template <class T>
const FieldShape& ShapeOf() {
    static const FieldShape shape = [](const Json& patch) {
        T fresh{};
        PlainContext ctx;
        DescriptionOf<T>().LoadErased(&fresh, patch, ctx);
        return DescriptionOf<T>().SaveErased(&fresh, ctx);
    };
    return shape;
}

// The document as an element `rootName` holding the fields (a JSON object of saved values).
std::string WriteFields(const std::string& rootName, const Json& fields);
// The fields of the document's record as a JSON object of values of each field's kind, ready to
// load; nullopt when the root element is not `rootName`. Throws XmlError naming `source`.
std::optional<Json> ReadFields(std::string_view text, const std::string& rootName, const std::string& source,
                               const FieldShape& shape);

namespace detail {
std::string Demangle(const char* name);  // unqualified C++ name of a type
}  // namespace detail
}  // namespace xml

// The root element name of T's documents: its described name, or its C++ name.
template <class T>
std::string XmlRecordName() {
    if (const ClassInfo* info = FindClass<T>()) return info->Name();
    return xml::detail::Demangle(typeid(T).name());
}

template <class T>
std::string WriteXml(const T& record) {
    PlainContext ctx;
    return xml::WriteFields(XmlRecordName<T>(), DescriptionOf<T>().SaveErased(&record, ctx));
}

// `source` names the text in errors (a file path).
template <class T>
std::optional<T> ReadXml(std::string_view text, const std::string& source) {
    std::optional<Json> fields = xml::ReadFields(text, XmlRecordName<T>(), source, xml::ShapeOf<T>());
    if (!fields) return std::nullopt;
    T out{};
    PlainContext ctx;
    try {
        DescriptionOf<T>().LoadErased(&out, *fields, ctx);
    } catch (const ContentError& e) {
        throw XmlError(source + ": element <" + XmlRecordName<T>() + ">: " + e.what());
    }
    return out;
}

}  // namespace engine
