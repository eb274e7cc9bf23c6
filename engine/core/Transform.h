#pragma once
// Position, rotation and scale in a parent's space, and the ordered children.

#include <cstring>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace engine {

class Scene;

class Transform : public Component {
public:
    Transform() { mIsTransform = true; }
    ~Transform() override = default;

    Transform* parent() const { return mParent; }
    // Keeps the world pose unless worldPositionStays is false.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int32_t childCount() const { return static_cast<int32_t>(Children().size()); }
    Transform* GetChild(int32_t index) const;
    const std::vector<Transform*>& Children() const {
        if (mChildHoles) CompactChildren();
        return mChildren;
    }
    int32_t GetSiblingIndex() const;
    void SetSiblingIndex(int32_t index);
    void SetAsFirstSibling();
    void SetAsLastSibling();
    bool IsChildOf(const Transform* parent) const;
    void DetachChildren();

    // A child by path "a/b/c" relative to this one (inactive children included).
    Transform* Find(const std::string& path) const;
    // Depth-first search of all descendants by name, inactive included.
    Transform* FindDeep(const std::string& name) const;
    // The path of names from the root, "a/b/c".
    std::string GetPath() const;

    const glm::vec3& localPosition() const { return mLocalPosition; }
    const glm::quat& localRotation() const { return mLocalRotation; }
    const glm::vec3& localScale() const { return mLocalScale; }
    // Setting the value a transform already has (bit for bit) changes nothing:
    // headers and billboards set theirs every frame over still anchors, and
    // each change walks the subtree and moves the colliders in it.
    void SetLocalPosition(const glm::vec3& p) {
        if (Same(p, mLocalPosition)) return;
        mLocalPosition = p;
        Changed();
    }
    void SetLocalRotation(const glm::quat& q) {
        if (Same(q, mLocalRotation)) return;
        mLocalRotation = q;
        Changed();
    }
    void SetLocalScale(const glm::vec3& s) {
        if (Same(s, mLocalScale)) return;
        mLocalScale = s;
        Changed();
    }
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const;

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;
    void Translate(const glm::vec3& delta, bool worldSpace = false);
    void Rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);
    void LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    void VisitFields(Visitor& v) override;

    // Bumped on every change of this transform or an ancestor (cache key).
    uint64_t version() const { return mVersion; }
    // Bumped on every change of any transform: lets a cache of many
    // transforms (the physics scene) skip its walk when nothing moved.
    static uint64_t AnyChangeCount() { return sAnyChangeCount; }
    // Bumped whenever any object changes parent or place among its siblings.
    static uint64_t HierarchyVersion() { return sHierarchyVersion; }
    // Closes the holes that removals left in children and root lists (the
    // frame's end does it; reading a list does it for that list).
    static void CompactSiblingLists();

protected:
    virtual void OnTransformChanged() {}
    // The set or order of this transform's children changed.
    virtual void OnChildrenChanged() {}
    void Changed();
    const glm::mat4& WorldMatrix() const;
    const glm::mat4& WorldInverse() const;

private:
    friend class GameObject;
    friend class World;
    friend class Scene;
    friend class Object;
    template <class V>
    static bool Same(const V& a, const V& b) {
        return std::memcmp(&a, &b, sizeof(V)) == 0;
    }
    friend class ObjectCloner;
    static int32_t& Slot(Transform* t) { return t->mSiblingIndex; }
    static int32_t& RootSlot(GameObject* go);
    void CompactChildren() const;
    // The world point of the local origin without making the world matrix;
    // false where it cannot be had bit for bit so.
    bool WorldOrigin(glm::vec3& out) const;
    // Leaves the parent's children or the scene's roots.
    void Unlink();
    // Joins `parent`'s children, or the roots of `scene` when there is no parent.
    void Link(Transform* parent, Scene* scene);

    Transform* mParent = nullptr;
    // May hold holes (nulls) left by removals until compacted; read through Children().
    mutable std::vector<Transform*> mChildren;
    mutable int32_t mChildHoles = 0;
    // Place in the parent's children, or in the scene's roots for a root.
    int32_t mSiblingIndex = 0;
    static inline uint64_t sHierarchyVersion = 1;
    glm::vec3 mLocalPosition{0.0f};
    glm::quat mLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 mLocalScale{1.0f};
    uint64_t mVersion = 0;
    static inline uint64_t sAnyChangeCount = 0;
    // The world matrix and its inverse, made on first use after a change of
    // this transform or an ancestor. Deep trees ask for them very often.
    mutable glm::mat4 mWorld{1.0f};
    mutable glm::mat4 mWorldInverse{1.0f};
    mutable bool mWorldValid = false;
    mutable bool mWorldInverseValid = false;
    // The world rotation and scale, kept like the matrix: every frame reads
    // them for each moving object and each of its parents.
    mutable glm::quat mWorldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 mLossyScale{1.0f};
    mutable bool mWorldRotationValid = false;
    mutable bool mLossyScaleValid = false;
};

}  // namespace engine
