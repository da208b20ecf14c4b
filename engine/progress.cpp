/*
 * Hands out the installed progress service, or a silent one whose windows do nothing, so a caller
 * gets a usable object either way.
 */
#include "engine/progress.h"

namespace {

class SilentProgress : public IProgress {
public:
    void setText(const QString&) override {}
    void setMaximum(int) override {}
    void setPosition(int) override {}
    void step() override {}
};

class SilentService : public ProgressService {
public:
    std::unique_ptr<IProgress> progress(const QString&, const QString&, int) override
    {
        return std::make_unique<SilentProgress>();
    }
    std::unique_ptr<IProgress> process(const QString&) override { return std::make_unique<SilentProgress>(); }
};

SilentService g_silent;
// Not owned, so a service must stay alive until another one or nullptr replaces it here.
ProgressService* g_installed = nullptr;

}  // namespace

ProgressService& progressService()
{
    return g_installed ? *g_installed : g_silent;
}

void setProgressService(ProgressService* service)
{
    g_installed = service;
}
