/* Runs an action when the scope is left by any way, or earlier on request. */
#ifndef ZORMAXEXPORT_SCOPE_EXIT_H
#define ZORMAXEXPORT_SCOPE_EXIT_H

#include <utility>

template <typename F> class ScopeExit {
public:
    explicit ScopeExit(F action) : m_action(std::move(action)) {}
    ~ScopeExit() { Run(); }
    ScopeExit(const ScopeExit &) = delete;
    ScopeExit &operator=(const ScopeExit &) = delete;

    void Run()
    {
        if (m_bPending) {
            m_bPending = false;
            m_action();
        }
    }

private:
    F m_action;
    bool m_bPending = true;
};

#endif
