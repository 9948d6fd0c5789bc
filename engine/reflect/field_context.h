// The contexts that field descriptions read, write and copy through. The engine layer that owns
// a format (templates, instantiation, XML) derives from these to resolve what only it knows:
// references to other objects of a template and assets named by path.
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

class CopyContext {
public:
    virtual ~CopyContext() = default;
    // The copy of `original` when it lies inside what is being copied, otherwise `original`.
    virtual Object* Remap(Object* original) = 0;
};

// A context that knows no references: plain records (XML documents, settings) use it.
class PlainContext final : public LoadContext, public SaveContext, public CopyContext {
public:
    SceneObject* ResolveObject(const std::string&) override { return nullptr; }
    std::string ReferencePath(const Object&) override { return {}; }
    Object* Remap(Object* original) override { return original; }
};

}  // namespace engine
