#pragma once
// libwayland-client, loaded when the flicker overlay first needs it on a Wayland session
// rather than linked: linked, it and libffi are loaded at every start, on X11 too, for a
// millisecond or two. On Qt's Wayland platform Qt has loaded it already, so the load is only
// a look-up.
//
// Include this in place of <wayland-client.h>, in one source file only: the header's functions
// and protocol descriptions are renamed to pointers defined here and filled by load(), so the
// header's own request wrappers (wl_surface_attach ...) call through them unchanged. A
// function of libwayland missing from the lists below is a link error, not a crash.

#define MIRVANE_WAYLAND_FUNCTIONS(X)                                                                                   \
    X(wl_display_create_queue)                                                                                         \
    X(wl_display_roundtrip_queue)                                                                                      \
    X(wl_display_prepare_read_queue)                                                                                   \
    X(wl_display_dispatch_queue_pending)                                                                               \
    X(wl_display_read_events)                                                                                          \
    X(wl_display_cancel_read)                                                                                          \
    X(wl_display_flush)                                                                                                \
    X(wl_display_get_fd)                                                                                               \
    X(wl_event_queue_destroy)                                                                                          \
    X(wl_proxy_create_wrapper)                                                                                         \
    X(wl_proxy_wrapper_destroy)                                                                                        \
    X(wl_proxy_set_queue)                                                                                              \
    X(wl_proxy_marshal_flags)                                                                                          \
    X(wl_proxy_add_listener)                                                                                           \
    X(wl_proxy_get_version)                                                                                            \
    X(wl_proxy_destroy)

#define MIRVANE_WAYLAND_INTERFACES(X)                                                                                  \
    X(wl_registry_interface)                                                                                           \
    X(wl_compositor_interface)                                                                                         \
    X(wl_subcompositor_interface)                                                                                      \
    X(wl_shm_interface)                                                                                                \
    X(wl_shm_pool_interface)                                                                                           \
    X(wl_buffer_interface)                                                                                             \
    X(wl_surface_interface)                                                                                            \
    X(wl_subsurface_interface)                                                                                         \
    X(wl_region_interface)

// Each name becomes what the pointer of its name points to: a call or an address reads as
// before.
#define wl_display_create_queue (*mirvane_wl_display_create_queue)
#define wl_display_roundtrip_queue (*mirvane_wl_display_roundtrip_queue)
#define wl_display_prepare_read_queue (*mirvane_wl_display_prepare_read_queue)
#define wl_display_dispatch_queue_pending (*mirvane_wl_display_dispatch_queue_pending)
#define wl_display_read_events (*mirvane_wl_display_read_events)
#define wl_display_cancel_read (*mirvane_wl_display_cancel_read)
#define wl_display_flush (*mirvane_wl_display_flush)
#define wl_display_get_fd (*mirvane_wl_display_get_fd)
#define wl_event_queue_destroy (*mirvane_wl_event_queue_destroy)
#define wl_proxy_create_wrapper (*mirvane_wl_proxy_create_wrapper)
#define wl_proxy_wrapper_destroy (*mirvane_wl_proxy_wrapper_destroy)
#define wl_proxy_set_queue (*mirvane_wl_proxy_set_queue)
#define wl_proxy_marshal_flags (*mirvane_wl_proxy_marshal_flags)
#define wl_proxy_add_listener (*mirvane_wl_proxy_add_listener)
#define wl_proxy_get_version (*mirvane_wl_proxy_get_version)
#define wl_proxy_destroy (*mirvane_wl_proxy_destroy)
#define wl_registry_interface (*mirvane_wl_registry_interface)
#define wl_compositor_interface (*mirvane_wl_compositor_interface)
#define wl_subcompositor_interface (*mirvane_wl_subcompositor_interface)
#define wl_shm_interface (*mirvane_wl_shm_interface)
#define wl_shm_pool_interface (*mirvane_wl_shm_pool_interface)
#define wl_buffer_interface (*mirvane_wl_buffer_interface)
#define wl_surface_interface (*mirvane_wl_surface_interface)
#define wl_subsurface_interface (*mirvane_wl_subsurface_interface)
#define wl_region_interface (*mirvane_wl_region_interface)

// The functions' declarations become the pointers' definitions (zero until load()); the
// protocol descriptions' become declarations of pointers, defined just after.
// (`struct wl_interface (*name)` reads to the compiler as a needless pair of parentheses.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wparentheses"
#include <wayland-client.h>
#pragma GCC diagnostic pop

#include <dlfcn.h>

extern "C" {
#define MIRVANE_WAYLAND_DEFINE(name) const struct wl_interface *mirvane_##name = nullptr;
MIRVANE_WAYLAND_INTERFACES(MIRVANE_WAYLAND_DEFINE)
#undef MIRVANE_WAYLAND_DEFINE
}

namespace platform::wayland_client {

// Loads the library and resolves every name once; false when it or a name is missing.
inline bool load()
{
    static const bool loaded = [] {
        void *library = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return false;
        bool all = true;
#define MIRVANE_WAYLAND_RESOLVE(name)                                                                                  \
    mirvane_##name = reinterpret_cast<decltype(mirvane_##name)>(dlsym(library, #name));                                \
    all = all && mirvane_##name;
        MIRVANE_WAYLAND_FUNCTIONS(MIRVANE_WAYLAND_RESOLVE)
        MIRVANE_WAYLAND_INTERFACES(MIRVANE_WAYLAND_RESOLVE)
#undef MIRVANE_WAYLAND_RESOLVE
        return all;
    }();
    return loaded;
}

} // namespace platform::wayland_client
