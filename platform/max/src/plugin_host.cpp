/*
 * Loads a shared library with dlopen, looks up six named exports into member function pointers,
 * then calls the DllMain export with DLL_PROCESS_ATTACH; the destructor calls it with
 * DLL_PROCESS_DETACH before dlclose. A failed load or a missing export leaves its text in m_error
 * and closes the library again. m_pLibrary is set only after every export has been found, and the
 * destructor does nothing without it.
 */
#include <maxsim.h>

#include <dlfcn.h>

namespace {

template <typename F> bool Resolve(void *pLibrary, const char *pszName, F &pfn, std::string &error)
{
    pfn = reinterpret_cast<F>(dlsym(pLibrary, pszName));
    if (!pfn)
        error = std::string("missing export ") + pszName;
    return pfn != nullptr;
}

} // namespace

maxsim::PluginHost::PluginHost(const std::string &path)
{
    void *pLibrary = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!pLibrary) {
        const char *pszError = dlerror();
        m_error = pszError ? pszError : "cannot load " + path;
        return;
    }
    // The chain stops at the first missing export, so m_error names only that one.
    if (!Resolve(pLibrary, "DllMain", m_pfnEntry, m_error) ||
        !Resolve(pLibrary, "LibDescription", m_pfnDescription, m_error) ||
        !Resolve(pLibrary, "LibNumberClasses", m_pfnNumberClasses, m_error) ||
        !Resolve(pLibrary, "LibClassDesc", m_pfnClassDesc, m_error) ||
        !Resolve(pLibrary, "LibVersion", m_pfnVersion, m_error) ||
        !Resolve(pLibrary, "CanAutoDefer", m_pfnCanAutoDefer, m_error)) {
        dlclose(pLibrary);
        return;
    }
    m_pLibrary = pLibrary;
    CallEntry(DLL_PROCESS_ATTACH);
}

maxsim::PluginHost::~PluginHost()
{
    if (!m_pLibrary)
        return;
    CallEntry(DLL_PROCESS_DETACH);
    dlclose(m_pLibrary);
}

BOOL maxsim::PluginHost::CallEntry(ULONG ulReason)
{
    return m_pfnEntry(Module(), ulReason, nullptr);
}
