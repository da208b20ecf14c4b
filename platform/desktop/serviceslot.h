#pragma once
// Where a replaceable service is installed: the one in use is the installed one, or the
// built-in fallback while none is. Tests install theirs with ScopedInstall, which puts back
// what was there before.

namespace platform {

template <typename Service>
class ServiceSlot {
public:
    explicit ServiceSlot(Service& fallback) : m_fallback(fallback) {}

    Service& get() const { return m_installed ? *m_installed : m_fallback; }
    Service* installed() const { return m_installed; }
    void install(Service* service) { m_installed = service; }   // not owned; nullptr: the fallback

private:
    Service& m_fallback;
    Service* m_installed = nullptr;
};

template <typename Service>
class ScopedInstall {
public:
    ScopedInstall(ServiceSlot<Service>& slot, Service& service) : m_slot(slot), m_previous(slot.installed())
    {
        slot.install(&service);
    }
    ~ScopedInstall() { m_slot.install(m_previous); }
    ScopedInstall(const ScopedInstall&) = delete;
    ScopedInstall& operator=(const ScopedInstall&) = delete;

private:
    ServiceSlot<Service>& m_slot;
    Service* m_previous;
};

} // namespace platform
