// The contexts that field descriptions read and write through. Whoever owns a format (templates,
// instantiation, XML, the inspector) derives from these to resolve what only it knows:
// references to other objects and assets named by path.
#pragma once

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// The interchange form of described values; keeps keys in the order they were written.
using Json = nlohmann::ordered_json;

class Object;
class SceneObject;

// A content error: the message names what failed and where ("field 'TimeLimit': expected a number").
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LoadContext {
public:
    virtual ~LoadContext() = default;
    // The scene object a reference path names inside the document being read; nullptr when it
    // names none. A reference to a component names the object that carries it.
    virtual SceneObject* ResolveObject(const std::string& path) = 0;
};

class SaveContext {
public:
    virtual ~SaveContext() = default;
    // How the document being written names `target`; empty when it lies outside the document.
    virtual std::string ReferencePath(const Object& target) = 0;
};

// A context that knows no references: plain records (XML documents, settings) use it.
class PlainContext final : public LoadContext, public SaveContext {
public:
    SceneObject* ResolveObject(const std::string&) override { return nullptr; }
    std::string ReferencePath(const Object&) override { return {}; }
};

}  // namespace engine
