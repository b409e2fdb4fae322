#pragma once

#include <QString>

// No libburn here: libisofs then declares the burn_source it hands out.
#define LIBISOFS_WITHOUT_LIBBURN
#include <libisofs/libisofs.h>

namespace cv {

// libisofs, which writes the CD image, is loaded when the first image is
// made rather than at every start of the editor. These are the functions
// of it that the image is made with; each pointer has the type of the
// function the header declares.
#define CV_ISOFS_FUNCTIONS(X)                                                                                       \
    X(iso_lib_is_compatible)                                                                                        \
    X(iso_init)                                                                                                     \
    X(iso_finish)                                                                                                   \
    X(iso_set_msgs_severities)                                                                                      \
    X(iso_set_local_charset)                                                                                        \
    X(iso_obtain_msgs)                                                                                              \
    X(iso_text_to_sev)                                                                                              \
    X(iso_error_to_msg)                                                                                             \
    X(iso_image_new)                                                                                                \
    X(iso_image_unref)                                                                                              \
    X(iso_image_set_volume_id)                                                                                      \
    X(iso_image_get_root)                                                                                           \
    X(iso_image_create_burn_source)                                                                                 \
    X(iso_tree_set_follow_symlinks)                                                                                 \
    X(iso_tree_set_ignore_hidden)                                                                                   \
    X(iso_tree_set_ignore_special)                                                                                  \
    X(iso_tree_add_new_file)                                                                                        \
    X(iso_tree_add_new_node)                                                                                        \
    X(iso_memory_stream_new)                                                                                        \
    X(iso_stream_unref)                                                                                             \
    X(iso_node_set_permissions)                                                                                     \
    X(iso_node_set_uid)                                                                                             \
    X(iso_node_set_gid)                                                                                             \
    X(iso_node_set_mtime)                                                                                           \
    X(iso_node_set_atime)                                                                                           \
    X(iso_node_set_ctime)                                                                                           \
    X(iso_write_opts_new)                                                                                           \
    X(iso_write_opts_free)                                                                                          \
    X(iso_write_opts_set_rockridge)                                                                                 \
    X(iso_write_opts_set_joliet)                                                                                    \
    X(iso_write_opts_set_iso_level)                                                                                 \
    X(iso_write_opts_set_dir_rec_mtime)                                                                             \
    X(iso_write_opts_set_omit_version_numbers)

struct Isofs {
#define CV_ISOFS_POINTER(name) decltype(&::name) name = nullptr;
    CV_ISOFS_FUNCTIONS(CV_ISOFS_POINTER)
#undef CV_ISOFS_POINTER
};

// The library as the dynamic loader knows it (package libisofs6).
inline constexpr char kIsofsLibrary[] = "libisofs.so.6";

// The library's functions, loaded at the first call and kept from then on.
// Null, with *error saying what is missing, when the library cannot be
// loaded, lacks one of the functions, or is older than the one the program
// was built with; the next call tries again.
const Isofs *loadIsofs(QString *error);

} // namespace cv
