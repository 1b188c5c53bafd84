#include "forms/control_table.h"

#include <vector>

void DescribeControls(CVelForm& form, std::initializer_list<ControlDescription> table) {
    std::vector<CVelBaseControl*> order, shown;
    for (const ControlDescription& row : table) {
        row.control->SetRole(row.role);
        if (row.name != nullptr) row.control->SetAccessibleName(row.name);
        row.control->SetFocusable(row.focusable);
        if (row.focusable) order.push_back(row.control);
        if (row.role != ControlRole::Graphic) shown.push_back(row.control);
    }
    form.SetTabOrder(std::move(order));
    form.SetAccessibleOrder(std::move(shown));
}
