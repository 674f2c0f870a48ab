// The pictures a session writes: the folder they go to, and the list of those written, which the
// sandbox names at the end of a script.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

#include "hosting/sandbox/log.h"

class SessionPictures {
  public:
    // folder empty: build/pictures beside the programs' folder. The folder is made if needed.
    SessionPictures(const std::string& folder, Log& log);

    // NAME in the session's folder; an absolute path stays as it is.
    std::string PathFor(const std::string& name) const;
    // Writes the bitmap as a PNG file at PathFor(name) and keeps it; says that it could not.
    bool Save(HBITMAP bitmap, const std::string& name);
    // Counts a picture written at the path among the session's and says so.
    void Keep(const std::string& path);
    const std::vector<std::string>& Written() const { return written_; }

  private:
    Log& log_;
    std::string folder_;
    std::vector<std::string> written_;
};
