#pragma once
// A material: a shader name and named properties (floats, colours, vectors,
// textures by asset name, with an offset and a scale per texture). Every
// property may be addressed by its name or by its id (Shader::PropertyToID).
// Shared through std::shared_ptr; copying one makes an independent instance.

#include <map>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Fields.h"
#include "engine/mesh/Shader.h"
#include "engine/mesh/Texture.h"

namespace engine {

class Material {
public:
    Material() = default;
    explicit Material(std::string shaderName) : mShader(std::move(shaderName)) {}
    explicit Material(const std::shared_ptr<Shader>& shader) : mShader(shader ? shader->name() : std::string()) {}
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
    // By the texture's name; none clears the slot.
    void SetTexture(const std::string& prop, const Texture* texture) {
        // Into the slot at once: no copy of the name on the way (a blit sets one each time).
        std::string& slot = mTextures[prop];
        if (texture)
            slot = texture->name;
        else
            slot.clear();
    }

    // Shortcuts for "_Color" and "_MainTex".
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    std::string mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(const std::string& t) { SetTexture("_MainTex", t); }

    // By property id.
    bool HasProperty(int32_t id) const { return HasProperty(Shader::PropertyName(id)); }
    void SetFloat(int32_t id, float value) { SetFloat(Shader::PropertyName(id), value); }
    float GetFloat(int32_t id) const { return GetFloat(Shader::PropertyName(id)); }
    void SetInt(int32_t id, int32_t value) { SetInt(Shader::PropertyName(id), value); }
    int32_t GetInt(int32_t id) const { return GetInt(Shader::PropertyName(id)); }
    void SetColor(int32_t id, const Color& c) { SetColor(Shader::PropertyName(id), c); }
    Color GetColor(int32_t id) const { return GetColor(Shader::PropertyName(id)); }
    void SetVector(int32_t id, const glm::vec4& v) { SetVector(Shader::PropertyName(id), v); }
    glm::vec4 GetVector(int32_t id) const { return GetVector(Shader::PropertyName(id)); }
    void SetTexture(int32_t id, const std::string& t) { SetTexture(Shader::PropertyName(id), t); }
    void SetTexture(int32_t id, const Texture* t) { SetTexture(Shader::PropertyName(id), t); }
    std::string GetTexture(int32_t id) const { return GetTexture(Shader::PropertyName(id)); }

    // Where a texture starts and how often it repeats: (0, 0) and (1, 1) unless set.
    void SetTextureOffset(const std::string& prop, const glm::vec2& offset) { mOffsets[prop] = offset; }
    glm::vec2 GetTextureOffset(const std::string& prop) const;
    void SetTextureScale(const std::string& prop, const glm::vec2& scale) { mScales[prop] = scale; }
    glm::vec2 GetTextureScale(const std::string& prop) const;
    glm::vec2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(const glm::vec2& o) { SetTextureOffset("_MainTex", o); }
    glm::vec2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    void SetMainTextureScale(const glm::vec2& s) { SetTextureScale("_MainTex", s); }

    // A material made at run time for an effect is kept out of saved scenes.
    bool dontSave = false;

    const std::map<std::string, float>& Floats() const { return mFloats; }
    const std::map<std::string, Color>& Colors() const { return mColors; }
    const std::map<std::string, glm::vec4>& Vectors() const { return mVectors; }
    const std::map<std::string, std::string>& Textures() const { return mTextures; }

    // The record as data: {"name", "shader", "floats", "colors", "vectors",
    // "textures", "textureOffsets", "textureScales"}.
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
    std::map<std::string, glm::vec2> mOffsets;
    std::map<std::string, glm::vec2> mScales;
    std::string mAssetPath;
};

}  // namespace engine
