#include "core/manager_vars.hpp"

ManagerVars& ManagerVars::GetManagerVars() {
    static ManagerVars vars;
    return vars;
}
