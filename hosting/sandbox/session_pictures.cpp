/*
 * Resolves picture names to paths, writes bitmaps there as PNG files and records each success.
 * Save goes through PathFor and then Keep; a caller that writes its own file uses those two
 * itself.
 */
#include "hosting/sandbox/session_pictures.h"

#include "hosting/automation/png_file.h"
#include "hosting/paths/build_paths.h"

SessionPictures::SessionPictures(const std::string& folder, Log& log) : log_(log), folder_(folder) {
    if (folder_.empty()) {
        // The file name is only a means to get the folder: everything from its last separator on
        // is cut off.
        const std::string probe = PicturePath("probe.png");
        folder_ = probe.substr(0, probe.find_last_of("\\/"));
    }
    // Makes the last folder of the path only, so its parent must exist; a folder already there is
    // left alone.
    CreateDirectoryA(folder_.c_str(), nullptr);
}

std::string SessionPictures::PathFor(const std::string& name) const {
    const bool absolute =
        name.find(':') != std::string::npos || name.rfind("\\", 0) == 0 || name.rfind("/", 0) == 0;
    return absolute ? name : folder_ + "\\" + name;
}

bool SessionPictures::Save(HBITMAP bitmap, const std::string& name) {
    const std::string path = PathFor(name);
    if (!SavePng(bitmap, path)) {
        log_.Line("could not write the picture %s", ShownPath(path).c_str());
        return false;
    }
    Keep(path);
    return true;
}

void SessionPictures::Keep(const std::string& path) {
    written_.push_back(path);
    log_.Line("picture written: %s", ShownPath(path).c_str());
}
