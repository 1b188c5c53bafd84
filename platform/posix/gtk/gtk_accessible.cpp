// ATK objects for the controls a top-level window paints itself. The window's accessible
// keeps GTK's own children first (so the hosted page's tree stays reachable) and appends one
// object per control; each object asks the window's registered description for its role,
// name, state and extents when a client asks, and its one action is the control's click.
#include "platform/posix/gtk/gtk_accessible.h"

#include <gtk/gtk-a11y.h>

#include <string>
#include <vector>

#include "platform/posix/zem_accessible_host.h"
#include "platform/text/utf8_codec.h"

namespace {

// The key under which the window widget carries its HWND. ZemGtkNewAccessibleWindow writes it, and
// the accessible objects read it back to find the window's description.
const char kHwndKey[] = "zem-hwnd";

IAccessibleControls* ControlsOfWidget(GtkWidget* widget) {
    // The accessible can outlive its widget, and GTK then hands back a null widget.
    if (widget == nullptr) return nullptr;
    return ZemAccessibleControlsOf(
        static_cast<HWND>(g_object_get_data(G_OBJECT(widget), kHwndKey)));
}

}  // namespace

// ---- one control ---------------------------------------------------------------------------

struct ZemControlAccessible {
    // Must stay the first member: GObject treats a pointer to this struct as a pointer to its
    // parent type.
    AtkObject parent;
    // The window whose description answers, until its widget goes; a client may keep the
    // object longer, and it then answers as defunct.
    HWND hwnd;
    // The control's number in the window's description, which is also its position in the window's
    // controls vector.
    int index;
    std::string* name;  // the last name handed out (ATK returns borrowed strings)
    // Written by Remember and compared by Refresh, so that clients hear only of differences.
    bool lastFocused, lastPressed, lastShowing;
};
struct ZemControlAccessibleClass {
    AtkObjectClass parent_class;
};

static void zem_control_component_init(AtkComponentIface* iface);
static void zem_control_action_init(AtkActionIface* iface);

// Generates the type's registration function and the parent class pointer that finalize chains to.
// Both interfaces are attached here, so clients can ask a control for its extents and its action.
G_DEFINE_TYPE_WITH_CODE(ZemControlAccessible, zem_control_accessible, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, zem_control_component_init)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, zem_control_action_init))

namespace {

ZemControlAccessible* AsControl(gpointer p) {
    return G_TYPE_CHECK_INSTANCE_CAST(p, zem_control_accessible_get_type(), ZemControlAccessible);
}

// Looked up again on each call and not stored, so the answer follows what is registered for the
// window at that moment. ForgetControls clears hwnd, after which this gives null.
IAccessibleControls* ControlsOf(ZemControlAccessible* self) {
    return self->hwnd != nullptr ? ZemAccessibleControlsOf(self->hwnd) : nullptr;
}

// The top-level widget, through the window's accessible (which the object's parent link
// keeps alive, and which forgets the widget once it is destroyed); null by then.
GtkWidget* WindowWidget(ZemControlAccessible* self) {
    AtkObject* parent = atk_object_get_parent(ATK_OBJECT(self));
    return parent != nullptr && GTK_IS_ACCESSIBLE(parent)
               ? gtk_accessible_get_widget(GTK_ACCESSIBLE(parent))
               : nullptr;
}

// The common gate for the queries below: it fails when the window is gone, has no description
// registered or does not accept the index. Callers must not use out after a false result.
bool Describe(ZemControlAccessible* self, CAccessibleControl& out) {
    IAccessibleControls* controls = ControlsOf(self);
    return controls != nullptr && controls->AccessibleControlAt(self->index, out);
}

bool Showing(ZemControlAccessible* self, const CAccessibleControl& c) {
    GtkWidget* window = WindowWidget(self);
    // A control marked visible is still not showing while its window is unmapped.
    return c.visible && window != nullptr && gtk_widget_get_mapped(window);
}

// The states last reported, against which a change is told.
void Remember(ZemControlAccessible* self) {
    // When the control cannot be described, the earlier values stay.
    CAccessibleControl c;
    if (!Describe(self, c)) return;
    self->lastFocused = c.focused;
    self->lastPressed = c.pressed;
    self->lastShowing = Showing(self, c);
}

// Sends one notification for each state that differs, then stores the new states so that a second
// call without a change is silent. When focus moves from control 0 to control 1, object 0 reports
// FOCUSED false and object 1 reports it true.
void Refresh(ZemControlAccessible* self) {
    CAccessibleControl c;
    if (!Describe(self, c)) return;
    AtkObject* obj = ATK_OBJECT(self);
    const bool showing = Showing(self, c);
    if (c.focused != self->lastFocused)
        atk_object_notify_state_change(obj, ATK_STATE_FOCUSED, c.focused);
    if (c.pressed != self->lastPressed)
        atk_object_notify_state_change(obj, ATK_STATE_PRESSED, c.pressed);
    if (showing != self->lastShowing)
        atk_object_notify_state_change(obj, ATK_STATE_SHOWING, showing);
    Remember(self);
}

}  // namespace

// The text is kept in the object because the caller does not free it. The pointer holds until the
// name is next asked for or the object is finalized.
static const gchar* zem_control_get_name(AtkObject* obj) {
    ZemControlAccessible* self = AsControl(obj);
    CAccessibleControl c;
    if (!Describe(self, c)) return nullptr;
    *self->name = WideToUtf8(c.name);
    return self->name->c_str();
}

static AtkRole zem_control_get_role(AtkObject* obj) {
    CAccessibleControl c;
    if (!Describe(AsControl(obj), c)) return ATK_ROLE_UNKNOWN;
    switch (c.role) {
        case AccessibleRole::PushButton:
            return ATK_ROLE_PUSH_BUTTON;
        case AccessibleRole::Link:
            return ATK_ROLE_LINK;
        case AccessibleRole::Label:
            return ATK_ROLE_LABEL;
    }
    // Reached only by a role value outside the three above.
    return ATK_ROLE_UNKNOWN;
}

// The caller receives the reference to the new set and releases it.
static AtkStateSet* zem_control_ref_state_set(AtkObject* obj) {
    ZemControlAccessible* self = AsControl(obj);
    AtkStateSet* set = atk_state_set_new();
    CAccessibleControl c;
    if (!Describe(self, c)) {
        // A control that can no longer be described reports this state alone.
        atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
        return set;
    }
    atk_state_set_add_state(set, ATK_STATE_ENABLED);
    atk_state_set_add_state(set, ATK_STATE_SENSITIVE);
    if (c.visible) atk_state_set_add_state(set, ATK_STATE_VISIBLE);
    if (Showing(self, c)) atk_state_set_add_state(set, ATK_STATE_SHOWING);
    if (c.focusable) atk_state_set_add_state(set, ATK_STATE_FOCUSABLE);
    if (c.focused) atk_state_set_add_state(set, ATK_STATE_FOCUSED);
    if (c.pressed) {
        atk_state_set_add_state(set, ATK_STATE_PRESSED);
        // A pressed control is reported as armed as well, so the two appear and vanish together in
        // the set.
        atk_state_set_add_state(set, ATK_STATE_ARMED);
    }
    return set;
}

// Gives -1 when the parent or the description is gone. With one GTK child and three controls the
// parent counts 4, so own is 4 - 3 = 1 and control 2 sits at index 3. This must agree with the
// order in zem_window_ref_child.
static gint zem_control_get_index_in_parent(AtkObject* obj) {
    AtkObject* parent = atk_object_get_parent(obj);
    IAccessibleControls* controls = ControlsOf(AsControl(obj));
    if (parent == nullptr || controls == nullptr) return -1;
    // Our objects follow the widget's own children.
    const gint own =
        atk_object_get_n_accessible_children(parent) - controls->AccessibleControlCount();
    return own + AsControl(obj)->index;
}

static void zem_control_finalize(GObject* obj) {
    // The parent's finalize comes last, since it takes apart the object that the name is read
    // from.
    delete AsControl(obj)->name;
    G_OBJECT_CLASS(zem_control_accessible_parent_class)->finalize(obj);
}

static void zem_control_accessible_init(ZemControlAccessible* self) {
    self->hwnd = nullptr;
    self->index = 0;
    // GObject allocates the instance as zeroed memory and runs no C++ constructors, so the string
    // is held by pointer and made here. zem_control_finalize is its counterpart.
    self->name = new std::string;
    self->lastFocused = self->lastPressed = self->lastShowing = false;
}

// Replaces the AtkObject methods with ones that ask the description; whatever is not set here
// keeps the inherited behaviour.
static void zem_control_accessible_class_init(ZemControlAccessibleClass* klass) {
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->get_name = zem_control_get_name;
    atk->get_role = zem_control_get_role;
    atk->ref_state_set = zem_control_ref_state_set;
    atk->get_index_in_parent = zem_control_get_index_in_parent;
    G_OBJECT_CLASS(klass)->finalize = zem_control_finalize;
}

// Starts from -1 throughout, which is what a control that cannot be described reports. Control
// rectangles are relative to the window, and only screen coordinates add the window's origin. With
// the origin at 300, 200, a rectangle from 20, 10 to 100, 34 gives 320, 210 and a size of 80 by
// 24.
static void zem_control_get_extents(AtkComponent* component, gint* x, gint* y, gint* width,
                                    gint* height, AtkCoordType type) {
    ZemControlAccessible* self = AsControl(component);
    CAccessibleControl c;
    *x = *y = *width = *height = -1;
    if (!Describe(self, c)) return;
    int originX = 0, originY = 0;
    if (type == ATK_XY_SCREEN) {
        GtkWidget* window = WindowWidget(self);
        // A window not yet realized has no GdkWindow, and the origin then stays 0.
        GdkWindow* gdk = window != nullptr ? gtk_widget_get_window(window) : nullptr;
        if (gdk != nullptr) gdk_window_get_origin(gdk, &originX, &originY);
    }
    *x = originX + c.rect.left;
    *y = originY + c.rect.top;
    *width = c.rect.right - c.rect.left;
    *height = c.rect.bottom - c.rect.top;
}

// The window's description moves the focus and its answer is passed on; without a description the
// request fails.
static gboolean zem_control_grab_focus(AtkComponent* component) {
    ZemControlAccessible* self = AsControl(component);
    IAccessibleControls* controls = ControlsOf(self);
    return controls != nullptr && controls->AccessibleFocus(self->index);
}

static void zem_control_component_init(AtkComponentIface* iface) {
    iface->get_extents = zem_control_get_extents;
    iface->grab_focus = zem_control_grab_focus;
}

// Buttons and links are clicked; a label is only read.
static gint zem_control_get_n_actions(AtkAction* action) {
    CAccessibleControl c;
    // The && binds before the ?:, so a control that cannot be described has no actions, just like
    // a label.
    return Describe(AsControl(action), c) && c.role != AccessibleRole::Label ? 1 : 0;
}

static gboolean zem_control_do_action(AtkAction* action, gint i) {
    ZemControlAccessible* self = AsControl(action);
    IAccessibleControls* controls = ControlsOf(self);
    // A count of 1 means that Describe succeeded, which needs a description, so the call through
    // controls comes last in the chain. Labels and indexes other than 0 are refused before it.
    return i == 0 && zem_control_get_n_actions(action) == 1 &&
           controls->AccessibleDoAction(self->index);
}

static const gchar* zem_control_action_name(AtkAction*, gint i) {
    // A string literal, so the caller may keep the pointer.
    return i == 0 ? "click" : nullptr;
}

static void zem_control_action_init(AtkActionIface* iface) {
    iface->get_n_actions = zem_control_get_n_actions;
    iface->do_action = zem_control_do_action;
    iface->get_name = zem_control_action_name;
}

// ---- the window ----------------------------------------------------------------------------

struct ZemWindowAccessible {
    GtkWindowAccessible parent;
    // Each entry holds one reference, released by ForgetControls.
    std::vector<AtkObject*>* controls;  // made on first request, one per control index
    // Keeps the last window name alive for the caller, like the name of a control.
    std::string* name;
};
struct ZemWindowAccessibleClass {
    GtkWindowAccessibleClass parent_class;
};

// Deriving from GTK's window accessible keeps its handling of the real child widgets; only the
// methods set in class_init differ.
G_DEFINE_TYPE(ZemWindowAccessible, zem_window_accessible, GTK_TYPE_WINDOW_ACCESSIBLE)

namespace {

ZemWindowAccessible* AsWindow(gpointer p) {
    return G_TYPE_CHECK_INSTANCE_CAST(p, zem_window_accessible_get_type(), ZemWindowAccessible);
}

GtkWidget* WidgetOf(AtkObject* obj) { return gtk_accessible_get_widget(GTK_ACCESSIBLE(obj)); }

// Without a description the count is 0, and the window then shows only GTK's own children.
int ControlCount(AtkObject* obj) {
    IAccessibleControls* controls = ControlsOfWidget(WidgetOf(obj));
    return controls != nullptr ? controls->AccessibleControlCount() : 0;
}

gint OwnChildCount(AtkObject* obj) {
    // Calls the parent class directly. The public ATK call would come back through
    // zem_window_get_n_children, which itself calls this function.
    return ATK_OBJECT_CLASS(zem_window_accessible_parent_class)->get_n_children(obj);
}

// The object of the control at index, made on first use and kept.
AtkObject* ControlObject(AtkObject* obj, int index) {
    std::vector<AtkObject*>& objects = *AsWindow(obj)->controls;
    // Fills every position up to index, so that position and control index stay equal: asking for
    // control 2 first makes 0, 1 and 2. Callers must have checked index against ControlCount,
    // which also proves that the widget still exists.
    while (static_cast<int>(objects.size()) <= index) {
        auto* control = AsControl(g_object_new(zem_control_accessible_get_type(), nullptr));
        control->hwnd = static_cast<HWND>(g_object_get_data(G_OBJECT(WidgetOf(obj)), kHwndKey));
        control->index = static_cast<int>(objects.size());
        atk_object_set_parent(ATK_OBJECT(control), obj);
        // Must follow the three settings above: Describe needs hwnd and index, and Showing reaches
        // the widget through the parent. The current states become the baseline, so the first
        // Refresh does not report them as changes.
        Remember(control);
        objects.push_back(ATK_OBJECT(control));
    }
    return objects[static_cast<size_t>(index)];
}

}  // namespace

static gint zem_window_get_n_children(AtkObject* obj) {
    // The controls follow GTK's children, the same order that zem_window_ref_child and
    // zem_control_get_index_in_parent use.
    return OwnChildCount(obj) + ControlCount(obj);
}

// With one GTK child and three controls, 0 goes to GTK, 1 to 3 are controls 0 to 2, and 4 gives
// null.
static AtkObject* zem_window_ref_child(AtkObject* obj, gint i) {
    const gint own = OwnChildCount(obj);
    if (i < own) return ATK_OBJECT_CLASS(zem_window_accessible_parent_class)->ref_child(obj, i);
    if (i - own >= ControlCount(obj)) return nullptr;
    // The caller gets a reference of its own, and the vector keeps the first one.
    return ATK_OBJECT(g_object_ref(ControlObject(obj, i - own)));
}

static const gchar* zem_window_get_name(AtkObject* obj) {
    IAccessibleControls* controls = ControlsOfWidget(WidgetOf(obj));
    // Without a description GTK's own naming of the window applies.
    if (controls == nullptr)
        return ATK_OBJECT_CLASS(zem_window_accessible_parent_class)->get_name(obj);
    *AsWindow(obj)->name = WideToUtf8(controls->AccessibleWindowName());
    return AsWindow(obj)->name->c_str();
}

// The controls' objects hold their parent: they are let go when the widget goes, or the two
// would keep each other.
static void ForgetControls(ZemWindowAccessible* self) {
    std::vector<AtkObject*> objects;
    // The list is emptied before any reference is dropped, so code that runs during the release
    // finds no half-released entries. A second call has nothing left to do.
    objects.swap(*self->controls);
    for (AtkObject* control : objects) {
        // Cleared before the release, because a client may still hold the object; it then answers
        // as defunct.
        AsControl(control)->hwnd = nullptr;
        g_object_unref(control);
    }
}

// Runs when the accessible loses its widget, which breaks the reference loop between window and
// controls at that point.
static void zem_window_widget_unset(GtkAccessible* accessible) {
    ForgetControls(AsWindow(accessible));
    GTK_ACCESSIBLE_CLASS(zem_window_accessible_parent_class)->widget_unset(accessible);
}

static void zem_window_finalize(GObject* obj) {
    ZemWindowAccessible* self = AsWindow(obj);
    // Has to come before the vector is deleted. It finds the list empty if the widget was unset
    // earlier.
    ForgetControls(self);
    delete self->controls;
    delete self->name;
    G_OBJECT_CLASS(zem_window_accessible_parent_class)->finalize(obj);
}

static void zem_window_accessible_init(ZemWindowAccessible* self) {
    // Held by pointer for the same reason as a control's name, and deleted in zem_window_finalize.
    self->controls = new std::vector<AtkObject*>;
    self->name = new std::string;
}

// Child count and child lookup are replaced together, since a client walks the tree with both.
static void zem_window_accessible_class_init(ZemWindowAccessibleClass* klass) {
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->get_n_children = zem_window_get_n_children;
    atk->ref_child = zem_window_ref_child;
    atk->get_name = zem_window_get_name;
    GTK_ACCESSIBLE_CLASS(klass)->widget_unset = zem_window_widget_unset;
    G_OBJECT_CLASS(klass)->finalize = zem_window_finalize;
}

// ---- the window widget ---------------------------------------------------------------------

struct ZemAccessibleWindow {
    GtkWindow parent;
};
struct ZemAccessibleWindowClass {
    GtkWindowClass parent_class;
};

G_DEFINE_TYPE(ZemAccessibleWindow, zem_accessible_window, GTK_TYPE_WINDOW)

static void zem_accessible_window_init(ZemAccessibleWindow*) {}

static void zem_accessible_window_class_init(ZemAccessibleWindowClass* klass) {
    // Makes gtk_widget_get_accessible create a ZemWindowAccessible for this widget class. This is
    // the only reason for having a window class of its own.
    gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(klass), zem_window_accessible_get_type());
}

GtkWidget* ZemGtkNewAccessibleWindow(HWND hwnd) {
    GtkWidget* window = GTK_WIDGET(
        g_object_new(zem_accessible_window_get_type(), "type", GTK_WINDOW_TOPLEVEL, nullptr));
    // Stored without a destroy function, so the widget does not own the window behind the handle.
    g_object_set_data(G_OBJECT(window), kHwndKey, hwnd);
    return window;
}

// Called when a control's state or text has changed. The index matters only for a name change; the
// states of all existing objects are compared whatever the index.
void ZemGtkAccessibleChanged(GtkWidget* window, int index, AccessibleChange change) {
    AtkObject* accessible = gtk_widget_get_accessible(window);
    // Another kind of accessible has no controls vector to read.
    if (!G_TYPE_CHECK_INSTANCE_TYPE(accessible, zem_window_accessible_get_type())) return;
    // Only objects a client has asked for are told: nobody else holds a state to correct.
    std::vector<AtkObject*>& objects = *AsWindow(accessible)->controls;
    // An index beyond the objects made so far is passed over, as no client has seen that control
    // yet.
    if (change == AccessibleChange::Name && index >= 0 && index < static_cast<int>(objects.size()))
        g_object_notify(G_OBJECT(objects[static_cast<size_t>(index)]), "accessible-name");
    // Focus leaves one control as it reaches another, and a text that comes or goes shows or
    // hides its label: every object compares.
    for (AtkObject* obj : objects) Refresh(AsControl(obj));
}
