// ITextLoader: reads records of any described class from text documents in three stores and
// writes them to one:
//   packaged data store  (DataStores::PackagedDirectory, read as a request in a stepped task)
//   resource store       (text assets by store path, ResourceSystem)
//   persistent directory (DataStores::PersistentDirectory, the only store written)
// A loader class supplies the text format (ParseRecord / FormatRecord); the store handling is
// the same for every format and lives here. T is a record class with a static Describe and a
// public default constructor.
//
// - Empty paths: reads give nothing (no callback), writes return false; no log.
// - Missing files: the packaged read warns "ReadFromSteamingAssetsPath() is error! path=<path>"
//   and the persistent read "ReadFromPersistentPath is error! path=<joined path>".
// - Text that is not a well-formed document throws the format's error to the caller (in the
//   asynchronous read it ends the stepped task, which logs it, and the callback is not called).
//   A well-formed document of another record holds no T: nothing.
// - Writing serialises the whole record first, then writes a new file beside the target
//   ("<name>.writing-<process id>"), flushes it to the disk, renames it over the target and
//   flushes the folder, so an existing document is never left cut short, not even by a power
//   cut (engine::Files::WriteReplacing). Such files left by writers that were killed (their
//   process is gone) are removed at the next write to the folder. A missing folder, a system
//   without a persistent folder or a storage failure throws engine::FileError (a
//   std::filesystem::filesystem_error naming the document); folders are not made.
// Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "basic/resources/resource_system.h"
#include "engine/assets/text_asset.h"
#include "engine/reflect/class_builder.h"
#include "engine/xml/xml_record.h"

namespace QORVA::Basic {

// A record class as the format sees it: its element name and how to learn its fields' kinds.
struct TextRecordType {
    std::string name;
    engine::xml::FieldShape shape;
};

class ITextLoader {
public:
    virtual ~ITextLoader() = default;

    template <class T>
    void ReadFromSteamingAssetsPathAsync(const std::string& path, std::function<void(std::optional<T>)> action);
    template <class T>
    std::optional<T> ReadFromResourcesPath(const std::string& path);
    template <class T>
    std::optional<T> ReadFromPersistentPath(const std::string& path);
    // `obj` nullptr is an empty record.
    template <class T>
    bool WriteToPersistentPath(const std::string& path, const T* obj);

protected:
    // The fields of the document's record, or nothing when it holds another record. Throws the
    // format's error (naming `source`) for malformed text.
    virtual std::optional<engine::Json> ParseRecord(std::string_view text, const TextRecordType& type,
                                                    const std::string& source) = 0;
    virtual std::string FormatRecord(const TextRecordType& type, const engine::Json& fields) = 0;

private:
    template <class T>
    static const TextRecordType& TypeOf();
    template <class T>
    std::optional<T> Parse(std::string_view text, const std::string& source);

    // The store handling, shared by every record class.
    using Parsed = std::function<void(const std::string& text, const std::string& source)>;
    void ReadPackagedAsync(const std::string& path, Parsed parsed);
    static std::optional<std::string> ReadResourceText(const std::string& path, std::string& source);
    static std::optional<std::string> ReadPersistentText(const std::string& path, std::string& source);
    static void WritePersistentText(const std::string& path, const std::string& text);
};

template <class T>
const TextRecordType& ITextLoader::TypeOf() {
    static const TextRecordType type{engine::XmlRecordName<T>(), engine::xml::ShapeOf<T>()};
    return type;
}

template <class T>
std::optional<T> ITextLoader::Parse(std::string_view text, const std::string& source) {
    std::optional<engine::Json> fields = ParseRecord(text, TypeOf<T>(), source);
    if (!fields) return std::nullopt;
    T out{};
    engine::PlainContext ctx;
    try {
        engine::DescriptionOf<T>().LoadErased(&out, *fields, ctx);
    } catch (const engine::ContentError& e) {
        throw engine::ContentError(source + ": " + TypeOf<T>().name + ": " + e.what());
    }
    return out;
}

template <class T>
void ITextLoader::ReadFromSteamingAssetsPathAsync(const std::string& path,
                                                  std::function<void(std::optional<T>)> action) {
    ReadPackagedAsync(path, [this, action = std::move(action)](const std::string& text, const std::string& source) {
        std::optional<T> record = Parse<T>(text, source);
        if (action) action(std::move(record));
    });
}

template <class T>
std::optional<T> ITextLoader::ReadFromResourcesPath(const std::string& path) {
    std::string source;
    std::optional<std::string> text = ReadResourceText(path, source);
    return text ? Parse<T>(*text, source) : std::nullopt;
}

template <class T>
std::optional<T> ITextLoader::ReadFromPersistentPath(const std::string& path) {
    std::string source;
    std::optional<std::string> text = ReadPersistentText(path, source);
    return text ? Parse<T>(*text, source) : std::nullopt;
}

template <class T>
bool ITextLoader::WriteToPersistentPath(const std::string& path, const T* obj) {
    if (!obj || path.empty()) return false;
    engine::PlainContext ctx;
    std::string text = FormatRecord(TypeOf<T>(), engine::DescriptionOf<T>().SaveErased(obj, ctx));
    WritePersistentText(path, text);
    return true;
}

}  // namespace QORVA::Basic
