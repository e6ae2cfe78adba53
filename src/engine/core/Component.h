// Component: behaviour attached to a GameObject, with a Unity-like lifecycle.
//
// Order for one component: Awake (once, when its object is first active), OnEnable, Start (once,
// before its first FixedUpdate or Update), then per frame FixedUpdate / Update / LateUpdate,
// OnDisable whenever it or its object is switched off, OnDestroy once at the end of the frame in
// which it was destroyed. Contact callbacks arrive after each physics step.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace hk {

class GameObject;
class Transform;
struct Collision2D;
class Collider2D;
class Joint2D;

class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;

    bool enabled() const { return enabledSelf; }
    void SetEnabled(bool on);
    // True while the component receives updates: enabled, object active, not destroyed.
    bool IsActiveAndEnabled() const { return isEnabledNow; }
    bool IsDestroyed() const { return destroyed; }

    // The registered type name ("PlayerHook"); empty for components added from code only.
    const std::string& TypeName() const { return typeName; }

    template <class T>
    T* GetComponent() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Per-frame callbacks. The base versions do nothing but take the component off the frame's
    // list for that callback, so scenery, colliders and sprites cost nothing per frame; an
    // override never calls them.
    virtual void FixedUpdate() { StopCalling(CallsFixedUpdate); }
    virtual void Update() { StopCalling(CallsUpdate); }
    virtual void LateUpdate() { StopCalling(CallsLateUpdate); }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Contact callbacks. The base versions do nothing but note that this component does not
    // listen, so that later reports skip it, and skip whole pairs nobody listens to; an override
    // never calls them.
    virtual void OnCollisionEnter(const Collision2D&) { StopListening(ListensCollisionEnter); }
    virtual void OnCollisionStay(const Collision2D&) { StopListening(ListensCollisionStay); }
    virtual void OnCollisionExit(const Collision2D&) { StopListening(ListensCollisionExit); }
    virtual void OnTriggerEnter(Collider2D&) { StopListening(ListensTriggerEnter); }
    virtual void OnTriggerExit(Collider2D&) { StopListening(ListensTriggerExit); }
    virtual void OnJointBreak(Joint2D&) {}

    enum ContactCallback : uint8_t {
        ListensCollisionEnter = 1 << 0,
        ListensCollisionStay = 1 << 1,
        ListensCollisionExit = 1 << 2,
        ListensTriggerEnter = 1 << 3,
        ListensTriggerExit = 1 << 4,
        ListensToAllContacts = 0x1f,
    };
    // The contact callbacks this component may still want: all of them until a base version
    // is called.
    uint8_t ContactListening() const { return listening; }

    enum FrameCallback : uint8_t { CallsFixedUpdate = 1 << 0, CallsUpdate = 1 << 1, CallsLateUpdate = 1 << 2, CallsEveryFrame = 0x7 };
    uint8_t FrameCalls() const { return frameCalls; }

    // Shared flag that turns false when this component is destroyed. Awaited sequences started
    // by the component hold it and are dropped instead of resuming into freed memory.
    const std::shared_ptr<bool>& TaskOwnerToken() const;
    // The same flag, held by Ref<T> (engine/core/Ref.h).
    const std::shared_ptr<bool>& LifeToken() const { return TaskOwnerToken(); }

private:
    friend class GameObject;
    friend class World;
    void StopListening(ContactCallback callback);
    void StopCalling(FrameCallback callback);

    GameObject* owner = nullptr;
    std::string typeName;
    mutable std::shared_ptr<bool> alive;
    bool enabledSelf = true;
    bool awoken = false;
    bool started = false;
    bool isEnabledNow = false;
    bool destroyed = false;
    uint8_t listening = ListensToAllContacts;
    uint8_t frameCalls = CallsEveryFrame;
};

} // namespace hk

// Component and GameObject are used together; either header gives both.
#include "engine/core/GameObject.h"
