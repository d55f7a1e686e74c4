#pragma once
#include <cstdint>

namespace assets {

// Progress of a download in bytes.
struct ZeltDownloadStatus {
    int64_t TotalBytes = 0;
    int64_t DownloadedBytes = 0;
    bool IsDone = false;

    // Downloaded share of the total; with no total, 1 when done and 0 when not.
    float Percent() const {
        if (TotalBytes > 0) return float(DownloadedBytes) / float(TotalBytes);
        return IsDone ? 1.0f : 0.0f;
    }
};

}  // namespace assets
