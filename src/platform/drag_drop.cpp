/*
 * Turns GTK's drag signals into "window:drag-drop" events on the event hub. The first motion of an
 * outside drag asks for its URI list, and on_data sends "enter" once the list arrives; later
 * motions send "over". A drop asks for the list again, and the dropping_ flag tells on_data to
 * send "drop" instead. A leave is held back until the loop is idle, so that a drop or a new motion
 * can cancel it.
 */
#include "platform/drag_drop.hpp"

#include "core/json/value.hpp"
#include "core/json/writer.hpp"

namespace quenbar::platform {
namespace {

GdkAtom uri_list() {
  return gdk_atom_intern_static_string("text/uri-list");
}

bool offers_uris(GdkDragContext* context) {
  for (GList* target = gdk_drag_context_list_targets(context); target != nullptr;
       target = target->next) {
    // Atoms are interned, so comparing them as pointers compares the type names.
    if (GDK_POINTER_TO_ATOM(target->data) == uri_list()) {
      return true;
    }
  }
  return false;
}

// Keeps the order of the URIs but skips those that name no local file, so the result can be
// shorter than the list or empty. A file URI ending in "a%20b.txt" gives a path ending in "a
// b.txt"; an http URI gives nothing.
std::vector<std::string> local_paths(GtkSelectionData* data) {
  std::vector<std::string> paths;
  // Null when the selection holds no URI list; both the loop and g_strfreev accept that.
  gchar** uris = gtk_selection_data_get_uris(data);
  for (gchar** uri = uris; uri != nullptr && *uri != nullptr; ++uri) {
    if (gchar* path = g_filename_from_uri(*uri, nullptr, nullptr); path != nullptr) {
      paths.emplace_back(path);
      g_free(path);
    }
  }
  g_strfreev(uris);
  return paths;
}

}  // namespace

DragDrop::~DragDrop() {
  // The idle source holds a raw pointer to this object and must not outlive it.
  if (pending_leave_ != 0) {
    g_source_remove(pending_leave_);
  }
}

void DragDrop::attach(GtkWidget* view) {
  view_ = view;
  // Connected before the web view's own handlers run; answering TRUE keeps them out.
  g_signal_connect(view, "drag-motion", G_CALLBACK(&DragDrop::on_motion), this);
  g_signal_connect(view, "drag-leave", G_CALLBACK(&DragDrop::on_leave), this);
  g_signal_connect(view, "drag-drop", G_CALLBACK(&DragDrop::on_drop), this);
  g_signal_connect(view, "drag-data-received", G_CALLBACK(&DragDrop::on_data), this);
}

gboolean DragDrop::on_motion(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time,
                             gpointer data) {
  auto* self = static_cast<DragDrop*>(data);
  if (gtk_drag_get_source_widget(context) != nullptr || !offers_uris(context)) {
    return FALSE;  // a drag from inside the page, or no files: the web view's business
  }
  // The pointer came back before the idle callback ran, so the drag goes on and the page hears no
  // "leave".
  if (self->pending_leave_ != 0) {
    g_source_remove(self->pending_leave_);
    self->pending_leave_ = 0;
  }
  self->x_ = x;
  self->y_ = y;
  if (!self->active_) {
    self->active_ = true;
    self->entered_ = false;
    self->dropping_ = false;
    gtk_drag_get_data(widget, context, uri_list(), time);  // "enter" goes out with the paths
  } else if (self->entered_) {
    // Motions before the list has arrived send nothing, so "over" comes after "enter".
    self->send("over", {}, x, y);
  }
  gdk_drag_status(context, GDK_ACTION_COPY, time);
  return TRUE;
}

void DragDrop::on_leave(GtkWidget* widget, GdkDragContext*, guint, gpointer data) {
  auto* self = static_cast<DragDrop*>(data);
  if (!self->active_) {
    return;
  }
  // The web view never saw this drag's motions, so its own leave handler must not run either.
  g_signal_stop_emission_by_name(widget, "drag-leave");
  // GTK also sends a leave just before a drop; only a leave that no drop follows counts.
  if (self->pending_leave_ == 0) {
    self->pending_leave_ = g_idle_add(&DragDrop::on_leave_settled, self);
  }
}

gboolean DragDrop::on_leave_settled(gpointer data) {
  auto* self = static_cast<DragDrop*>(data);
  // Returning G_SOURCE_REMOVE ends this source, so its id is forgotten first; otherwise a later
  // g_source_remove would use a dead id.
  self->pending_leave_ = 0;
  if (self->active_ && !self->dropping_) {
    self->send("leave", {}, self->x_, self->y_);
    self->reset();
  }
  return G_SOURCE_REMOVE;
}

gboolean DragDrop::on_drop(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time,
                           gpointer data) {
  auto* self = static_cast<DragDrop*>(data);
  if (!self->active_) {
    return FALSE;
  }
  if (self->pending_leave_ != 0) {
    g_source_remove(self->pending_leave_);
    self->pending_leave_ = 0;
  }
  // Set before the data is asked for, because on_data tells a drop from an "enter" by this flag
  // alone.
  self->dropping_ = true;
  self->x_ = x;
  self->y_ = y;
  gtk_drag_get_data(widget, context, uri_list(), time);
  return TRUE;
}

void DragDrop::on_data(GtkWidget* widget, GdkDragContext* context, gint, gint,
                       GtkSelectionData* selection, guint, guint time, gpointer data) {
  auto* self = static_cast<DragDrop*>(data);
  if (!self->active_) {
    return;
  }
  g_signal_stop_emission_by_name(widget, "drag-data-received");
  std::vector<std::string> paths = local_paths(selection);
  if (self->dropping_) {
    // Uses the position stored by on_drop, as the one passed to this handler is ignored.
    self->send("drop", paths, self->x_, self->y_);
    // Never a move: the source keeps its files.
    gtk_drag_finish(context, TRUE, FALSE, time);
    self->reset();
  } else if (!self->entered_) {
    self->entered_ = true;
    self->send("enter", paths, self->x_, self->y_);
  }
}

void DragDrop::send(const char* type, const std::vector<std::string>& paths, double x, double y) {
  // GTK reports logical pixels: at scale 2 the point (100, 40) goes out as (200, 80). "over" and
  // "leave" carry an empty paths list.
  const double scale = view_ != nullptr ? gtk_widget_get_scale_factor(view_) : 1;
  json::Value list = json::Value::array();
  for (const std::string& path : paths) {
    list.push_back(json::Value(path));
  }
  json::Value position = json::Value::object();
  position.set("x", json::Value(x * scale));
  position.set("y", json::Value(y * scale));
  json::Value payload = json::Value::object();
  payload.set("type", json::Value(type));
  payload.set("paths", std::move(list));
  payload.set("position", std::move(position));
  events_.emit("window:drag-drop", json::write_compact(payload));
}

void DragDrop::reset() {
  active_ = false;
  entered_ = false;
  dropping_ = false;
}

}  // namespace quenbar::platform
