#pragma once
namespace quill {
// Build constants of the app.
struct Constants {
    static constexpr const char* PACKAGE_NAME = "com.veldaris.quillenmoor";
};
}  // namespace quill
