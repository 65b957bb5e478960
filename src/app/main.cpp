#include <exception>
#include <iostream>

#include "app/CommandLine.h"

int main(int argc, char** argv) {
    // No fault may end the program unexplained: every command reports and exits 2.
    try {
        return quill::RunCommandLine(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "quillenmoor: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "quillenmoor: an unexpected fault\n";
    }
    return 2;
}
