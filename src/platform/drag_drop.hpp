#pragma once

#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "platform/events/event_hub.hpp"

namespace quenbar::platform {

// Turns files dragged onto the window from outside into the page's "window:drag-drop" events
// ({type: "enter"|"over"|"drop"|"leave", paths, position: {x, y}} with the position in
// physical pixels from the view's top left) instead of letting the web view open them.
// Drags that start inside the page stay the web view's own.
class DragDrop {
 public:
  explicit DragDrop(EventHub& events) : events_(events) {}
  DragDrop(const DragDrop&) = delete;
  DragDrop& operator=(const DragDrop&) = delete;
  ~DragDrop();

  void attach(GtkWidget* view);

 private:
  static gboolean on_motion(GtkWidget*, GdkDragContext*, gint x, gint y, guint time, gpointer);
  static void on_leave(GtkWidget*, GdkDragContext*, guint time, gpointer);
  static gboolean on_drop(GtkWidget*, GdkDragContext*, gint x, gint y, guint time, gpointer);
  static void on_data(GtkWidget*, GdkDragContext*, gint x, gint y, GtkSelectionData*, guint info,
                      guint time, gpointer);
  static gboolean on_leave_settled(gpointer);

  void send(const char* type, const std::vector<std::string>& paths, double x, double y);
  void reset();

  EventHub& events_;
  GtkWidget* view_ = nullptr;
  bool active_ = false;    // an outside drag is over the view
  bool entered_ = false;   // "enter" was sent
  bool dropping_ = false;  // the data asked for belongs to the drop
  double x_ = 0;
  double y_ = 0;
  guint pending_leave_ = 0;
};

}  // namespace quenbar::platform
