#pragma once

// Told by the online service, on the main thread, after every sign-in attempt
// with a credential, whether it succeeded or not (the main window greets the
// user and the image-set mode reloads).
class VUKOnlineServiceDelegate {
public:
    virtual ~VUKOnlineServiceDelegate() = default;
    virtual void credentialsChanged() = 0;
};
