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

namespace xml::detail {
// Loads `patch` into a fresh record and saves it again: how the reader learns each field's kind.
using ShapeFn = std::function<Json(const Json& patch)>;

std::string WriteDocument(const std::string& rootName, const Json& fields);
std::optional<Json> ReadDocument(std::string_view text, const std::string& rootName, const std::string& source,
                                 const ShapeFn& shape);
std::string Demangle(const char* name);  // unqualified C++ name of a type
}  // namespace xml::detail

// The root element name of T's documents: its described name, or its C++ name.
template <class T>
std::string XmlRecordName() {
    if (const ClassInfo* info = FindClass<T>()) return info->Name();
    return xml::detail::Demangle(typeid(T).name());
}

template <class T>
std::string WriteXml(const T& record) {
    PlainContext ctx;
    return xml::detail::WriteDocument(XmlRecordName<T>(), DescriptionOf<T>().SaveErased(&record, ctx));
}

// `source` names the text in errors (a file path).
template <class T>
std::optional<T> ReadXml(std::string_view text, const std::string& source) {
    static const xml::detail::ShapeFn shape = [](const Json& patch) {
        T fresh{};
        PlainContext ctx;
        DescriptionOf<T>().LoadErased(&fresh, patch, ctx);
        return DescriptionOf<T>().SaveErased(&fresh, ctx);
    };
    std::optional<Json> fields = xml::detail::ReadDocument(text, XmlRecordName<T>(), source, shape);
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
