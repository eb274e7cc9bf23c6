/*
 * Looks up material properties and carries them to and from JSON. Floats, colours, vectors,
 * textures, offsets and scales live in separate maps, so one name may appear in several, and a
 * getter falls back to its own default without adding an entry. Writing and reading both pass the
 * maps through a Visitor under the same keys, which must stay in step.
 */
#include "engine/mesh/Material.h"

namespace engine {

// Offsets and scales don't count: a name with just a texture scale is not a property. A texture
// slot set to "" does count.
bool Material::HasProperty(const std::string& prop) const {
    return mFloats.count(prop) || mColors.count(prop) || mVectors.count(prop) || mTextures.count(prop);
}

float Material::GetFloat(const std::string& prop) const {
    auto it = mFloats.find(prop);
    return it == mFloats.end() ? 0.0f : it->second;
}

Color Material::GetColor(const std::string& prop) const {
    auto it = mColors.find(prop);
    return it == mColors.end() ? Color::clear() : it->second;
}

glm::vec4 Material::GetVector(const std::string& prop) const {
    auto it = mVectors.find(prop);
    return it == mVectors.end() ? glm::vec4(0.0f) : it->second;
}

std::string Material::GetTexture(const std::string& prop) const {
    auto it = mTextures.find(prop);
    return it == mTextures.end() ? std::string() : it->second;
}

glm::vec2 Material::GetTextureOffset(const std::string& prop) const {
    auto it = mOffsets.find(prop);
    return it == mOffsets.end() ? glm::vec2(0.0f) : it->second;
}

glm::vec2 Material::GetTextureScale(const std::string& prop) const {
    auto it = mScales.find(prop);
    return it == mScales.end() ? glm::vec2(1.0f) : it->second;
}

namespace {
// The property tables share one shape: an object of name -> value.
template <class M>
void ReadTable(const Json& j, const char* key, M& out) {
    // An absent key leaves the table as it was, matching ToJson, which leaves empty tables out.
    if (!j.contains(key)) return;
    // The visitor gets a small object with this one key, so the const input is not touched.
    Json copy = Json::object();
    copy[key] = j[key];
    Visitor v(Visitor::Mode::Read, copy);
    v(key, out);
    if (!v.Ok()) throw FieldError(v.Errors().front());
}
}  // namespace

Json Material::ToJson() const {
    Json j = Json::object();
    Json data = Json::object();
    Visitor v(Visitor::Mode::Write, data);
    j["name"] = name;
    j["shader"] = mShader;
    // Copies, because this method is const and the visitor's call takes tables it may also fill,
    // as in ReadTable.
    auto floats = mFloats;
    auto colors = mColors;
    auto vectors = mVectors;
    auto textures = mTextures;
    auto offsets = mOffsets;
    auto scales = mScales;
    if (!floats.empty()) v("floats", floats);
    if (!colors.empty()) v("colors", colors);
    if (!vectors.empty()) v("vectors", vectors);
    if (!textures.empty()) v("textures", textures);
    if (!offsets.empty()) v("textureOffsets", offsets);
    if (!scales.empty()) v("textureScales", scales);
    for (auto it = data.begin(); it != data.end(); ++it) j[it.key()] = it.value();
    return j;
}

// A record without "shader" keeps the default "Standard". The asset path and dontSave are not part
// of the record, so they start at their defaults. A throw drops the half-filled material before
// the caller sees it.
std::shared_ptr<Material> Material::FromJson(const Json& j) {
    if (!j.is_object()) throw FieldError("a material must be a JSON object, got " + j.dump());
    auto m = std::make_shared<Material>();
    if (j.contains("name")) {
        if (!j["name"].is_string()) throw FieldError("field \"name\": expected a text, got " + j["name"].dump());
        m->name = j["name"].get<std::string>();
    }
    if (j.contains("shader")) {
        if (!j["shader"].is_string()) throw FieldError("field \"shader\": expected a text, got " + j["shader"].dump());
        m->mShader = j["shader"].get<std::string>();
    }
    ReadTable(j, "floats", m->mFloats);
    ReadTable(j, "colors", m->mColors);
    ReadTable(j, "vectors", m->mVectors);
    ReadTable(j, "textures", m->mTextures);
    ReadTable(j, "textureOffsets", m->mOffsets);
    ReadTable(j, "textureScales", m->mScales);
    return m;
}

}  // namespace engine
