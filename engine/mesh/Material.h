#pragma once
// A material: a shader name and named properties (floats, colours, vectors,
// textures by asset name). Shared through std::shared_ptr; copying one makes
// an independent instance.

#include <map>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Fields.h"

namespace engine {

class Material {
public:
    Material() = default;
    explicit Material(std::string shaderName) : mShader(std::move(shaderName)) {}
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    std::string name;

    const std::string& shader() const { return mShader; }
    void SetShader(const std::string& s) { mShader = s; }

    bool HasProperty(const std::string& prop) const;

    void SetFloat(const std::string& prop, float value) { mFloats[prop] = value; }
    // 0 when the material has no such float.
    float GetFloat(const std::string& prop) const;
    void SetInt(const std::string& prop, int32_t value) { SetFloat(prop, static_cast<float>(value)); }
    int32_t GetInt(const std::string& prop) const { return static_cast<int32_t>(GetFloat(prop)); }

    void SetColor(const std::string& prop, const Color& c) { mColors[prop] = c; }
    // Clear (0, 0, 0, 0) when the material has no such colour.
    Color GetColor(const std::string& prop) const;

    void SetVector(const std::string& prop, const glm::vec4& v) { mVectors[prop] = v; }
    glm::vec4 GetVector(const std::string& prop) const;

    // Textures are asset names; "" for none.
    void SetTexture(const std::string& prop, const std::string& texture) { mTextures[prop] = texture; }
    std::string GetTexture(const std::string& prop) const;

    // Shortcuts for "_Color" and "_MainTex".
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    std::string mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(const std::string& t) { SetTexture("_MainTex", t); }

    const std::map<std::string, float>& Floats() const { return mFloats; }
    const std::map<std::string, Color>& Colors() const { return mColors; }
    const std::map<std::string, glm::vec4>& Vectors() const { return mVectors; }
    const std::map<std::string, std::string>& Textures() const { return mTextures; }

    // The record as data: {"name", "shader", "floats", "colors", "vectors", "textures"}.
    Json ToJson() const;
    // Reads a record; throws FieldError naming the key on bad data.
    static std::shared_ptr<Material> FromJson(const Json& j);

    // The asset path it was loaded from ("" for one made at run time).
    const std::string& assetPath() const { return mAssetPath; }
    void SetAssetPath(const std::string& p) { mAssetPath = p; }

private:
    std::string mShader = "Standard";
    std::map<std::string, float> mFloats;
    std::map<std::string, Color> mColors;
    std::map<std::string, glm::vec4> mVectors;
    std::map<std::string, std::string> mTextures;
    std::string mAssetPath;
};

}  // namespace engine
