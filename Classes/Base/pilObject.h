#pragma once
// Root of the scene, resource, template and import classes. Not reference counted:
// whoever made an object releases it through its release function.

class pilObject {
public:
    using ReleaseFunction = bool (*)(pilObject* object);

    pilObject() = default;
    pilObject(const pilObject&) = default;
    pilObject& operator=(const pilObject&) = default;
    virtual ~pilObject();
    virtual ReleaseFunction GetReleaseFunction() const;

    // Calls the object's release function; false when there is no object.
    static bool Release(pilObject* object);
    // Deletes the object; false when there is none.
    static bool DefaultRelease(pilObject* object);
};
