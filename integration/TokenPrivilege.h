// One privilege of the process token, enabled for the lifetime of the object.
#pragma once

class TokenPrivilege {
public:
    // Enables the privilege ("SeShutdownPrivilege"); Enabled() tells whether
    // the token now holds it enabled.
    explicit TokenPrivilege(const wchar_t* name);
    // Disables it again when this object enabled it.
    ~TokenPrivilege();
    TokenPrivilege(const TokenPrivilege&) = delete;
    TokenPrivilege& operator=(const TokenPrivilege&) = delete;

    bool Enabled() const { return enabled_; }

private:
    bool Adjust(bool enable);

    const wchar_t* name_;
    bool enabled_ = false;
};
