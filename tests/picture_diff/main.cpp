// picture_diff REFERENCE OTHER [ALLOWANCES]: the pictures of two tours compared pixel by pixel
// (driver/PictureDiff.h). Exit 0 when every difference is exactly the one allowed.
#include <fstream>
#include <iostream>
#include <iterator>

#include "driver/PictureDiff.h"

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: picture_diff REFERENCE_DIR OTHER_DIR [ALLOWANCES]\n";
        return 2;
    }
    driver::Allowances allowed;
    if (argc == 4) {
        std::ifstream in(argv[3]);
        if (!in) {
            std::cerr << "picture_diff: cannot read " << argv[3] << "\n";
            return 2;
        }
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}, why;
        if (!driver::parseAllowances(text, allowed, &why)) {
            std::cerr << "picture_diff: " << argv[3] << ": " << why << "\n";
            return 2;
        }
    }
    const int problems = driver::compareFolders(argv[1], argv[2], allowed, std::cout);
    std::cout << (problems ? "pictures differ: " : "pictures agree: ") << problems << " problems\n";
    return problems ? 1 : 0;
}
