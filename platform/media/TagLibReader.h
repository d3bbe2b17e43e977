#pragma once
// The tag reader on TagLib, over the file's bytes already in memory: the worker has read them
// once for the decoder, so the tags cost no second read of a file system that may stall.

#include "platform/media/TrackTags.h"

namespace platform {

class TagLibReader final : public TagReader {
public:
    TrackTags read(const QByteArray &fileBytes) const override;
};

} // namespace platform
