#pragma once
// Shaders by name. Nothing is compiled here; a shader is a name, the flag
// whether this device can run it, and the shader property ids: a property
// name is turned into an id once (PropertyToID) and materials take either.
//
// Find answers the one shader of a name; names not registered are taken as
// supported, so data that names a shader needs no registration.

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Shader {
public:
    explicit Shader(std::string name, bool supported = true) : mName(std::move(name)), mSupported(supported) {}

    const std::string& name() const { return mName; }
    bool isSupported() const { return mSupported; }
    void SetSupported(bool s) { mSupported = s; }

    // The shader of this name, made on first use; none for an empty name.
    static std::shared_ptr<Shader> Find(const std::string& name);
    // Declares a shader and whether the device runs it (tests, device settings).
    static std::shared_ptr<Shader> Register(const std::string& name, bool supported);
    static void ClearLibrary();

    // The same id for the same name for the whole run; ids start at 1.
    static int32_t PropertyToID(const std::string& property);
    // The name of an id; "" for an id never given out.
    static const std::string& PropertyName(int32_t id);

private:
    std::string mName;
    bool mSupported = true;
};

}  // namespace engine
