// The X server as the Qt backend talks to it directly: through Qt's own xcb
// connection, for what has to be cheap at every spin tick (window outlines and
// picture copies) and for the window-manager hints Qt does not set itself.
#pragma once

#include <xcb/xcb.h>

#include <QPoint>
#include <QRect>
#include <QTimer>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "art/pictures.h"
#include "backends/qt/x11_frame_clock.h"
#include "platform/platform.h"

namespace brizel::backends::qt {

class PaintQueue;

class X11Server {
 public:
  // Where a colour channel sits in a pixel of the root visual.
  struct Channel {
    int shift = 0, bits = 0;
  };

  // `connection` belongs to Qt and outlives this object. Pictures are drawn
  // `scale` physical pixels to each of their own (see screen_scale.h).
  X11Server(xcb_connection_t* connection, int scale);
  ~X11Server();
  X11Server(const X11Server&) = delete;
  X11Server& operator=(const X11Server&) = delete;

  xcb_connection_t* connection() const { return connection_; }
  bool HasShape() const { return has_shape_; }
  // The XInput extension's major opcode, the extension of its events; 0 for none.
  std::uint8_t XInputOpcode() const { return xinput_opcode_; }

  // How the windows are drawn, chosen once, before the first window is made.
  //  - Shaped: on the root visual, cut to their outlines (the bounding shape).
  //  - Under a compositing manager (_NET_WM_CM_S<n> owned): on a 32-bit ARGB
  //    visual, still cut to their outlines, which a window manager's frame
  //    takes over (clicks outside them reach what lies beneath) and which
  //    keep the fan right should the compositor stop. mutter draws no
  //    shadow round a 32-bit window without a frame.
  //  - On Xwayland (its extension, or outputs named XWAYLAND...): the Wayland
  //    compositor ignores bounding shapes and draws
  //    the whole box, over a stale copy of what lay beneath, so a window is a
  //    whole 32-bit box whose outline is its input shape alone (clicks
  //    elsewhere fall through), everything outside the outline drawn fully
  //    transparent.
  enum class Surface { kShaped, kArgbShaped, kArgbInputShape };
  Surface surface() const { return surface_; }
  // A window was destroyed (DestroyNotify): when it was the compositor's
  // selection window, the compositor has stopped, and a window whose outline
  // is in its pixels alone would show as a box. The windows are cut by their
  // bounding shape from then on, at once to the outline each has.
  void OnDestroyed(xcb_window_t window);
  // An XFixes event: true when it told of the compositor's selection, which
  // a compositor that starts takes (see x11_server_compositor.cpp).
  bool OnSelectionNotify(const xcb_generic_event_t& event);
  bool Argb() const { return surface_ != Surface::kShaped; }
  int scale() const { return scale_; }

  // The pixel value of a colour on the root visual.
  std::uint32_t PixelOf(platform::Rgb rgb) const;
  // The picture as a pixmap on the server, uploaded the first time it is
  // asked for, each of its pixels a square of scale() x scale().
  xcb_pixmap_t Pixmap(art::PictureId id);
  // The size of a picture's pixmap in physical pixels.
  void PictureSize(art::PictureId id, int* width, int* height);

  // Plain copies and fills on a window, in physical pixels; no exposure
  // events come back. Like SetShape, they are held (see Flush) and sent in
  // order; a copy or fill that covers the whole of an earlier drawing on the
  // same window, still held, takes its place: that drawing would not be seen.
  void CopyPicture(art::PictureId id, xcb_window_t window, int src_x, int src_y, int width,
                   int height, int dst_x, int dst_y);
  void FillRectangle(xcb_window_t window, platform::Rgb rgb, int x, int y, int width, int height);
  void FillCircle(xcb_window_t window, platform::Rgb rgb, int x, int y, int diameter);

  // Cuts the window's bounding shape to the rectangles. With `quiet` the
  // server sends no Expose for what the new outline uncovers (the window
  // paints itself anyway): `event_mask` is the window's own event mask. The
  // rectangles are read when the cut is sent: they must stay as they are
  // until the next Flush (prepared outlines do).
  //
  // A quiet cut takes Expose out of the window's event mask, and it stays out
  // while the window keeps being cut fast: a spinning head is cut and painted
  // whole at every tick, so what another window uncovers meanwhile is painted
  // by the next tick, and each tick sends the server two requests fewer than
  // a mask taken out and put back around each cut.
  //
  // With the input shape alone (Surface::kArgbInputShape), `outside` are the
  // rectangles of the window outside the outline, made transparent at the
  // cut; every drawing on the window is then kept inside the outline.
  void SetShape(xcb_window_t window, const xcb_rectangle_t* rects, int count,
                std::uint8_t ordering, bool quiet, std::uint32_t event_mask,
                const std::vector<xcb_rectangle_t>* outside = nullptr);
  // Before the loop waits: a window that has not been cut since the last
  // wait, or every window when no cut is due soon (`cuts_due` false), gets
  // Expose back in its mask and is painted once (`paints`), for whatever was
  // uncovered while the server did not say. Sends what is held first; true
  // when it asked for a paint.
  bool EndQuietCuts(bool cuts_due, PaintQueue& paints);
  // The window is going: nothing is asked of it any more.
  void ForgetWindow(xcb_window_t window);
  // A window manager has put the window into `frame` (0: back on the root).
  // With the input shape alone, the frame takes the window's input shape as
  // well: a manager's frame passes no clicks through by itself (openbox's),
  // and would catch those beside the outline.
  void SetFrame(xcb_window_t window, xcb_window_t frame);
  // The events this connection has selected on the window.
  std::uint32_t EventMask(xcb_window_t window);

  // Nothing is painted by the server under a newly shown part of the window:
  // the window paints it itself at once, so it never flashes a colour. On a
  // 32-bit visual the server makes it transparent.
  void KeepContentsOnExpose(xcb_window_t window);

  // Takes the pointer's crossings out of the XInput 2 events selected on the
  // window. A spinning head changes its outline at every tick, so a
  // pointer resting on it crosses an edge at nearly every tick; the server
  // then need not tell anyone.
  void DropPointerCrossings(xcb_window_t window);

  // _NET_WM_STATE of a window that is not mapped: `add` joins what is there.
  void AddNetWmStateToUnmapped(xcb_window_t window, bool skip_taskbar, bool above);
  // Asks that a window not yet mapped stand on every workspace: sticky, and
  // on desktop 0xFFFFFFFF, which the window manager reads when it maps it.
  void PutOnAllDesktops(xcb_window_t window);
  // Asks the window manager to put a mapped window on every workspace, as the
  // desktop hint above asks of one being mapped: a manager that puts a new
  // window on the current workspace whatever it asked (KWin) moves it then.
  // Sent again, a few times at most, when a manager moves the window to one
  // workspace later (`DesktopChanged`).
  void AskForAllDesktops(xcb_window_t window);
  // The window's _NET_WM_DESKTOP changed (a PropertyNotify).
  void DesktopChanged(xcb_window_t window);
  xcb_atom_t DesktopAtom() const { return net_wm_desktop_; }
  // _NET_WM_STATE_ABOVE on a mapped window: asks the window manager, or,
  // where none runs, writes the property itself.
  void SetAboveOnMapped(xcb_window_t window);
  // The window's one window type: a normal window. Managers keep it in the
  // layer it asks for and show it whichever program is active (KWin hides
  // the utility windows of inactive programs, and Qt adds KDE's override type
  // to a frameless window, which asks some managers to leave it alone).
  // Compositors are asked not to shadow it: its outline is its own picture's.
  void MakeOrdinaryWindow(xcb_window_t window);
  // Asks a compositor to cast no shadow round the window (picom and compton
  // read this of a top-level window: the fan's own, or a frame round it).
  void CastNoShadow(xcb_window_t window);
  // WM_NORMAL_HINTS say that the program placed and sized the window itself
  // (USPosition and PPosition, USSize and PSize), where Qt writes only the
  // first of each: a manager that places windows of its own accord unless
  // told (Weston's) keeps it where it stands. Written after Qt writes them.
  void MarkPlacedByProgram(xcb_window_t window, QRect geometry);
  // Tells the window manager that the window may be moved and closed and
  // nothing else: a title with a close button, no minimise, maximise or resize.
  void AllowOnlyMoveAndClose(xcb_window_t window);
  // Where the window's top-left corner is on the screen; false when the
  // server cannot tell.
  bool RootPlaceOf(xcb_window_t window, QPoint* place);
  // True when an EWMH window manager runs on the screen.
  bool WindowManagerRuns();
  // The running window manager's check window (_NET_SUPPORTING_WM_CHECK); none when none runs.
  xcb_window_t WindowManagerCheck();
  // True when the window manager lists the atom in _NET_SUPPORTED.
  bool Supported(const char* name);
  // What the running window manager calls itself (_NET_WM_NAME of its check
  // window); empty when none runs or it says nothing.
  std::string WindowManagerName();

  // Windows the window manager leaves alone (override-redirect), chosen once,
  // before the first window is made: under a manager that tiles every window
  // it takes in, the fan's windows are placed, sized and kept above by the
  // program itself.
  bool Unmanaged() const { return unmanaged_; }
  // An unmanaged window raised now and whenever another program's window is
  // mapped or restacked above it; windows kept above later stand above it.
  void KeepAbove(xcb_window_t window);
  void ForgetKeptAbove(xcb_window_t window);
  // A top-level window was mapped or restacked (SubstructureNotify on the root).
  void OnRootChild(xcb_window_t window);
  // One of the fan's windows changed its _NET_WM_STATE (a PropertyNotify).
  void StateChanged(xcb_window_t window);
  xcb_atom_t NetWmStateAtom() const { return net_wm_state_; }
  // The window was made by this connection (a menu, a dialog, the fan's own).
  bool Ours(xcb_window_t window) const;

  // Sends what is held, then everything buffered for the server. Whatever
  // else is asked of the server sends what is held first, so the order of
  // requests is kept; only Qt's own requests may overtake the held ones.
  //
  // Where the compositor has a frame clock (x11_frame_clock.h), a window
  // whose last frame it has not drawn yet keeps its requests held, the
  // newest cut and paint alone (each cut is followed by a whole paint), until
  // the compositor has drawn it or it is overdue. Each window's requests go
  // out as one frame, between its counter's odd and even values.
  void Flush();
  // Sends what is held, without flushing: before Qt acts on a window. The
  // frames of windows that follow a frame clock wait for Flush.
  void SendHeld();

  // Under a compositor, the window's frames follow its frame clock: called
  // once the top-level window is made, before it is mapped.
  void FollowFrames(xcb_window_t window);
  // A ClientMessage to one of the fan's windows; true when it was the frame
  // clock's (Qt need not see it).
  bool OnClientMessage(const xcb_client_message_event_t& event);
  const FrameClock& frame_clock() const { return frame_clock_; }

 private:
  // A cut or a drawing not sent yet. A spin tick cuts the head, lets Qt
  // process events (Qt then flushes its connection), and draws: held, the
  // tick's requests reach the server in one write, when the loop is about to
  // wait, and the server wakes once a tick, not twice.
  struct Held {
    enum class Kind : std::uint8_t { kShape, kCopy, kFill, kCircle, kCovered };
    Kind kind;
    xcb_window_t window;
    std::uint32_t value;  // kCopy: the source pixmap; kFill, kCircle: the pixel; kShape: event mask
    std::int16_t src_x, src_y, x, y;
    std::uint16_t width, height;
    const xcb_rectangle_t* rects;  // kShape
    int count;
    const std::vector<xcb_rectangle_t>* outside;  // kShape, with the input shape alone
    std::uint8_t ordering;
    bool quiet;
  };
  static Held Drawing(Held::Kind kind, xcb_window_t window, std::uint32_t value, int x, int y,
                      int width, int height);
  void Hold(const Held& request);
  // Which held requests go: those of windows that follow no frame clock
  // (kOthers, between the loop's waits), and those of the others whose last
  // frame is drawn (kFrames, when the loop is about to wait), or all.
  enum class Release { kOthers, kFrames, kAll };
  void SendHeld(Release release);
  FrameClock frame_clock_;
  bool follow_frames_ = false;  // under a compositor, on a server with SYNC
  QTimer overdue_;              // wakes the loop when a kept frame is overdue
  void Send(const Held& request);
  struct Uploaded {
    xcb_pixmap_t pixmap = 0;
    int width = 0, height = 0;
  };
  xcb_atom_t Atom(const char* name);
  // A client message about the window to the window manager, as EWMH asks
  // for a change of a mapped window's state or desktop.
  void SendToWindowManager(xcb_window_t window, xcb_atom_t type,
                           std::initializer_list<std::uint32_t> data);
  // Adds the atoms (0 for none) to the window's _NET_WM_STATE, keeping what is there.
  void JoinNetWmState(xcb_window_t window, std::initializer_list<xcb_atom_t> atoms);
  void Upload(art::PictureId id, Uploaded& slot);
  void UseForeground(std::uint32_t pixel);
  Surface ChooseSurface();
  xcb_window_t compositor_ = 0;  // the compositor's selection window, watched
  xcb_atom_t cm_selection_ = 0;  // _NET_WM_CM_S<n>
  std::uint8_t selection_notify_ = 0;  // XFixesSelectionNotify's code; 0 unwatched
  void WatchCompositorSelection();
  void CompositorStopped();
  // Windows cut by their bounding shape on a 32-bit visual: a compositor
  // that starts takes that cut away at their next input cut.
  std::vector<xcb_window_t> bounded_;
  bool ChooseUnmanaged();
  void RaiseKeptAbove();
  bool unmanaged_ = false;
  bool watching_stacking_ = false;
  std::vector<xcb_window_t> kept_above_;  // bottom to top
  // With the input shape alone, each cut window draws through a GC of its
  // own, clipped to its outline.
  struct ClippedGc {
    xcb_window_t window;
    xcb_gcontext_t gc;
    std::uint32_t foreground;
    bool foreground_set;
    // The last cut (prepared outlines outlive it), for a frame that comes later.
    const xcb_rectangle_t* rects = nullptr;
    int count = 0;
    std::uint8_t ordering = 0;
  };
  // The frames round the windows cut by their input shape alone, and where
  // the window lies in its frame.
  struct Framed {
    xcb_window_t window, frame;
    std::int16_t dx, dy;
  };
  std::vector<Framed> framed_;
  void CutFrameInput(const Framed& framed, const xcb_rectangle_t* rects, int count, std::uint8_t ordering);
  std::vector<ClippedGc> clipped_;
  // The GC for drawing on the window, its foreground `pixel` when `fill`.
  xcb_gcontext_t GcFor(xcb_window_t window, bool fill, std::uint32_t pixel);
  void CutInputShape(const Held& cut);

  xcb_connection_t* connection_;
  int scale_;
  xcb_screen_t* screen_ = nullptr;
  xcb_visualtype_t* visual_ = nullptr;
  Channel red_, green_, blue_;  // worked out once: a fill at every tick asks for its pixel
  std::uint8_t bits_per_pixel_ = 32;
  Surface surface_ = Surface::kShaped;
  std::uint8_t depth_ = 24;  // of the windows and the pictures' pixmaps
  std::uint32_t alpha_ = 0;  // the opaque alpha bits of a pixel on a 32-bit visual
  bool has_shape_ = false;
  std::uint8_t xinput_opcode_ = 0;  // 0: no XInput extension
  xcb_gcontext_t gc_ = 0;
  std::uint32_t gc_foreground_ = 0;
  bool gc_foreground_set_ = false;
  std::array<Uploaded, art::kPictureCount> pictures_{};
  std::vector<std::uint8_t> upload_buffer_;
  std::array<Held, 16> held_{};
  int held_count_ = 0;
  // The windows whose Expose is out of their mask for their quiet cuts.
  struct Quiet {
    xcb_window_t window;
    std::uint32_t event_mask;  // the window's own, Expose included
    bool cut_since_wait;
  };
  std::array<Quiet, 8> quiet_{};
  int quiet_count_ = 0;
  void SetEventMask(xcb_window_t window, std::uint32_t mask);
  // How many times a window was sent to every workspace since it was last
  // shown: a manager that keeps moving it back is not argued with for ever.
  struct DesktopAsks {
    xcb_window_t window;
    int count;
  };
  std::vector<DesktopAsks> desktop_asks_;
  xcb_atom_t net_wm_state_ = 0, skip_taskbar_ = 0, skip_pager_ = 0, above_ = 0,
             sticky_ = 0, demands_attention_ = 0, net_wm_desktop_ = 0, supporting_wm_check_ = 0, compton_shadow_ = 0;
};

}  // namespace brizel::backends::qt
