/*
 * Records sound through a GStreamer pipeline into a raw temporary file and turns that file into
 * the requested format when the recording stops. startRecording fixes the capture rate and channel
 * count, builds the pipeline and waits for it to start; from then on takeSamples appends samples
 * and updates the level on a streaming thread. stopRecording takes the pipeline down before it
 * touches the raw file, then exportRecording reads it back and hands the samples to encodeFile or
 * writeMovie. Atomics carry the level, a write failure and the first pipeline error between the
 * threads.
 */
#include "platform/linux/media/gst_recorder.h"

#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Packs four characters into one number, the first in the highest byte, so "lpcm" becomes
// 0x6C70636D. The array reference of five takes only literals of four characters and their
// terminator.
constexpr uint32_t code(const char (&text)[5])
{
    // The casts to uint8_t keep a negative char from spreading its sign over the higher bytes.
    return static_cast<uint32_t>(static_cast<uint8_t>(text[0])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(text[1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(text[2])) << 8 | static_cast<uint8_t>(text[3]);
}

constexpr uint32_t kLinearPcm = code("lpcm");
constexpr uint32_t kDefaultInput = code("dflt");
constexpr const char* kSourceVariable = "NORVANE_RECORD_SOURCE";
constexpr GstClockTime kStartTimeout = 10 * GST_SECOND;
constexpr GstClockTime kExportTimeout = 60 * GST_SECOND;

// The encoders that a movie can be recorded with besides linear PCM, where GStreamer has them.
struct VxRecordEncoder {
    uint32_t code;
    const char* factory;
};
constexpr VxRecordEncoder kEncoders[] = {
    {code("ulaw"), "mulawenc"},
    {code("alaw"), "alawenc"},
    {code("aac "), "avenc_aac"},
};

// Some encoders take only some rates and channel counts; the others record as configured.
void adjustForCompression(uint32_t compression, uint32_t& rate, uint32_t& channels)
{
    // Here the configured rate and channel count are replaced outright; the branches below only
    // raise a rate that is too low.
    if (compression == code("ilbc") || compression == code("Qclp")) {
        rate = 8000;
        channels = 1;
    } else if (compression == code("aace") || compression == code("aacf") || compression == code("aacg") ||
               compression == code("aacl")) {
        rate = std::max<uint32_t>(rate, 16000);
    } else if (compression == code("aach") || compression == code("aacp")) {
        // With "aach", 22050 becomes 32000 while 44100 stays as it is.
        rate = std::max<uint32_t>(rate, 32000);
    }
}

// Writes the index as the two digits of the code: 12 adds 1 to the tens byte and 2 to the units
// byte, giving "in12". makeSource and listInputs must both number inputs this way, or a listed
// code would not find its device again.
uint32_t inputCode(uint32_t index)
{
    return code("in00") + ((index / 10 % 10) << 8) + index % 10;
}

// The audio inputs that the system offers, in its order. Each holds a reference.
std::vector<GstDevice*> findInputs()
{
    std::vector<GstDevice*> inputs;
    GstDeviceMonitor* monitor = gst_device_monitor_new();
    gst_device_monitor_add_filter(monitor, "Audio/Source", nullptr);
    if (gst_device_monitor_start(monitor)) {
        GList* devices = gst_device_monitor_get_devices(monitor);
        for (GList* each = devices; each; each = each->next)
            inputs.push_back(GST_DEVICE(each->data));
        // Frees only the list cells. The device references that came with them now belong to the
        // vector, and the caller gives them back with releaseInputs.
        g_list_free(devices);
        gst_device_monitor_stop(monitor);
    }
    gst_object_unref(monitor);
    return inputs;
}

void releaseInputs(std::vector<GstDevice*>& inputs)
{
    for (GstDevice* device : inputs)
        gst_object_unref(device);
    inputs.clear();
}

// Stored file layouts

void putBigEndian(std::string& out, uint64_t value, int bytes)
{
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>(value >> shift));
}

void putLittleEndian(std::string& out, uint64_t value, int bytes)
{
    for (int shift = 0; shift < bytes * 8; shift += 8)
        out.push_back(static_cast<char>(value >> shift));
}

// The 80-bit extended number that AIFF gives its rate in.
void putExtended(std::string& out, double value)
{
    if (value <= 0) {
        out.append(10, '\0');
        return;
    }
    constexpr int kExponentBias = 16383;
    int exponent = 0;
    // For 44100 the fraction is 44100 / 65536 and the exponent 16. The format wants a mantissa
    // from 1 up to 2, hence the exponent less one: 15 + 16383 = 16398, or 0x400E.
    const double fraction = std::frexp(value, &exponent); // 0.5 <= fraction < 1
    const int biasedExponent = exponent - 1 + kExponentBias;
    putBigEndian(out, static_cast<uint64_t>(biasedExponent), 2);
    // The fraction is at least one half, so scaling by 2 to the 64th always sets the top bit,
    // which this format stores explicitly. 44100 gives 0xAC44 followed by six zero bytes.
    putBigEndian(out, static_cast<uint64_t>(std::ldexp(fraction, 64)), 8);
}

// Compresses a sample to sign, three bits of exponent and four of mantissa, all inverted. For 1000
// the biased value is 1132, whose top bit is bit 10: exponent 3, mantissa 1, so 0x31 is inverted
// to 0xCE.
uint8_t toMuLaw(int16_t sample)
{
    constexpr int kBias = 0x84;
    constexpr int kClip = 32635;
    // Held as an int because -32768 has no positive counterpart in 16 bits.
    int value = sample;
    const uint8_t sign = value < 0 ? 0x80 : 0;
    if (value < 0)
        value = -value;
    // Clipping first keeps the biased value within 32767, so bit 14 is the highest that the search
    // below has to look at. The bias makes sure that bit 7 or a higher one is set, even for
    // silence.
    value = std::min(value, kClip) + kBias;
    int exponent = 7;
    for (int mask = 0x4000; (value & mask) == 0 && exponent > 0; mask >>= 1)
        --exponent;
    const int mantissa = (value >> (exponent + 3)) & 0x0F;
    return static_cast<uint8_t>(~(sign | exponent << 4 | mantissa));
}

// The recording, 16-bit samples of the host's order, laid out for the file.
std::string encodeFile(uint32_t fileType, const std::vector<int16_t>& samples, uint32_t rate, uint32_t channels,
                       uint32_t sampleSize)
{
    const bool eightBit = sampleSize <= 8;
    // A frame is one sample of every channel; without channels there are none, which also avoids
    // dividing by zero.
    const uint64_t frames = channels ? samples.size() / channels : 0;
    std::string data;
    if (fileType == code("ULAW")) {
        for (int16_t sample : samples)
            data.push_back(static_cast<char>(toMuLaw(sample)));
        // The header ends with an empty note of four bytes, as readers expect.
        std::string file = ".snd";
        // The offset of the samples: the four bytes of ".snd" and six fields of four bytes each.
        putBigEndian(file, 28, 4);
        putBigEndian(file, data.size(), 4);
        putBigEndian(file, 1, 4); // 8-bit mu-law
        putBigEndian(file, rate, 4);
        putBigEndian(file, channels, 4);
        putBigEndian(file, 0, 4);
        return file + data;
    }
    if (fileType == code("WAVE")) {
        for (int16_t sample : samples) {
            if (eightBit)
                data.push_back(static_cast<char>((sample >> 8) + 128));
            else
                putLittleEndian(data, static_cast<uint16_t>(sample), 2);
        }
        const uint32_t frameBytes = channels * (eightBit ? 1 : 2);
        std::string format;
        putLittleEndian(format, 1, 2); // PCM
        putLittleEndian(format, channels, 2);
        putLittleEndian(format, rate, 4);
        // Bytes per second: 16-bit stereo at 44100 has frames of 4 bytes and gives 176400.
        putLittleEndian(format, static_cast<uint64_t>(rate) * frameBytes, 4);
        putLittleEndian(format, frameBytes, 2);
        putLittleEndian(format, eightBit ? 8 : 16, 2);
        std::string file = "RIFF";
        // The size of all that follows this field: "WAVE", the format chunk with its 8-byte
        // header, the data header, the samples and the pad byte. With 16 bytes of format that is
        // 36 plus the padded data.
        putLittleEndian(file, 4 + 8 + format.size() + 8 + data.size() + (data.size() & 1), 4);
        file += "WAVEfmt ";
        putLittleEndian(file, format.size(), 4);
        file += format + "data";
        putLittleEndian(file, data.size(), 4);
        file += data;
        // Chunks are padded to an even length. The pad counts in the RIFF size above but not in
        // the size of the data chunk itself.
        if (data.size() & 1)
            file.push_back('\0');
        return file;
    }
    // AIFF
    for (int16_t sample : samples) {
        // Any file type other than the two above ends up here, so AIFF is also the fallback.
        if (eightBit)
            data.push_back(static_cast<char>(sample >> 8));
        else
            putBigEndian(data, static_cast<uint16_t>(sample), 2);
    }
    std::string common;
    putBigEndian(common, channels, 2);
    putBigEndian(common, frames, 4);
    putBigEndian(common, eightBit ? 8 : 16, 2);
    putExtended(common, rate);
    std::string file = "FORM";
    // The common chunk holds 2 + 4 + 2 + 10 = 18 bytes, so this is 46 plus the padded data. The
    // second 8 stands for the sound chunk's header, the third for its offset and block size.
    putBigEndian(file, 4 + 8 + common.size() + 8 + 8 + data.size() + (data.size() & 1), 4);
    file += "AIFFCOMM";
    putBigEndian(file, common.size(), 4);
    file += common + "SSND";
    // The offset and block size belong to this chunk's length; the pad byte does not.
    putBigEndian(file, 8 + data.size(), 4);
    putBigEndian(file, 0, 8); // offset and block size
    file += data;
    if (data.size() & 1)
        file.push_back('\0');
    return file;
}

// A new file in the folder of the path, for writing, that no one else can have opened. -1 with errno on failure.
int createBeside(const std::string& path, std::string& made)
{
    // The same folder means the same file system, which the final rename in exportRecording
    // depends on. mkstemp replaces the X's in place, so the caller gets the real name through this
    // string.
    made = path + ".XXXXXX";
    return mkstemp(made.data());
}

// Keeps writing until all bytes are out, since write may take only a part of them. An interrupted
// call is repeated; any other failure returns false with errno left for the caller.
bool writeAll(int descriptor, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = write(descriptor, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

// Runs a pipeline that ends by itself to its end. 0, or the error that stopped it.
int32_t runToEnd(GstElement* pipeline)
{
    if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
        return -1;
    GstBus* bus = gst_element_get_bus(pipeline);
    // Waits on the calling thread. No message within the timeout counts as a failure and gives -1.
    GstMessage* message = gst_bus_timed_pop_filtered(bus, kExportTimeout,
                                                     static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    int32_t result = message ? 0 : -1;
    if (message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
        GError* error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        // An error code of 0 would read as success to the callers, so it becomes -1.
        result = error && error->code ? error->code : -1;
        g_clear_error(&error);
    }
    if (message)
        gst_message_unref(message);
    gst_object_unref(bus);
    // Stops the streaming and makes the sink close its file before the caller moves or removes it.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    return result;
}

// The recording as a QuickTime movie, through the encoder of the compression where there is one.
int32_t writeMovie(const std::string& path, uint32_t compression, const std::vector<int16_t>& samples, uint32_t rate,
                   uint32_t channels, uint32_t sampleSize)
{
    std::string encoder;
    for (const VxRecordEncoder& each : kEncoders) {
        if (each.code == compression)
            if (GstElementFactory* factory = gst_element_factory_find(each.factory)) {
                // An encoder that is not installed leaves this text empty, and the movie then
                // holds linear PCM.
                encoder = std::string(" ! audioconvert ! ") + each.factory;
                gst_object_unref(factory);
            }
    }
    // Eight-bit samples are only stored in an uncompressed movie; an encoder is always fed the
    // full 16 bits.
    const bool eightBit = sampleSize <= 8 && encoder.empty();
    GError* error = nullptr;
    const std::string description = std::string("appsrc name=samples format=time ! audio/x-raw,format=") +
                                    (eightBit ? "S8" : "S16LE") + ",layout=interleaved,rate=" + std::to_string(rate) +
                                    ",channels=" + std::to_string(channels) + encoder + " ! qtmux ! filesink name=file";
    GstElement* pipeline = gst_parse_launch(description.c_str(), &error);
    // The parser can hand back a partly built pipeline along with an error, so both are checked
    // and both released.
    if (pipeline == nullptr || error) {
        const int32_t failure = error && error->code ? error->code : -1;
        g_clear_error(&error);
        if (pipeline)
            gst_object_unref(pipeline);
        return failure;
    }
    GstElement* file = gst_bin_get_by_name(GST_BIN(pipeline), "file");
    // Set as a property and not within the description, where spaces or quotes in the path would
    // be parsed as syntax.
    g_object_set(file, "location", path.c_str(), nullptr);
    gst_object_unref(file);

    GstElement* source = gst_bin_get_by_name(GST_BIN(pipeline), "samples");
    const size_t bytes = eightBit ? samples.size() : samples.size() * 2;
    // The whole recording travels as a single buffer.
    GstBuffer* buffer = gst_buffer_new_allocate(nullptr, bytes, nullptr);
    GstMapInfo map;
    gst_buffer_map(buffer, &map, GST_MAP_WRITE);
    if (eightBit) {
        for (size_t i = 0; i < samples.size(); ++i)
            map.data[i] = static_cast<uint8_t>(samples[i] >> 8);
    } else {
        std::memcpy(map.data, samples.data(), bytes);
    }
    gst_buffer_unmap(buffer, &map);
    const uint64_t frames = channels ? samples.size() / channels : 0;
    GST_BUFFER_PTS(buffer) = 0;
    // The source works in time format, so the buffer needs a start and a length: 88200 stereo
    // samples are 44100 frames, one second at 44100. The scaling helper keeps the product from
    // overflowing 64 bits.
    GST_BUFFER_DURATION(buffer) = rate ? gst_util_uint64_scale(frames, GST_SECOND, rate) : 0;
    // Takes over the buffer's reference, so the buffer is neither released nor used after this.
    gst_app_src_push_buffer(GST_APP_SRC(source), buffer);
    // Without this mark the pipeline would never finish, and runToEnd would sit out its timeout.
    gst_app_src_end_of_stream(GST_APP_SRC(source));
    gst_object_unref(source);

    const int32_t result = runToEnd(pipeline);
    gst_object_unref(pipeline);
    return result;
}

} // namespace

VxGstRecorder::VxGstRecorder(const VxMediaHost& host, double sampleRate, uint32_t sampleSize, uint32_t channelCount)
    : VxPlatformSoundRecorder(sampleRate, sampleSize, channelCount),
      m_host(host),
      m_self(std::make_shared<VxGstRecorder*>(this))
{
    // Until the settings are changed, a recording takes the default input and becomes an
    // uncompressed AIFF file.
    m_configuration.input = kDefaultInput;
    m_configuration.compressionType = kLinearPcm;
    m_configuration.fileType = code("AIFF");
}

// Discards a recording that is still running: nothing is exported and the target stays as it was.
// The pipeline has to go first, because its streaming thread writes to the file that is closed
// next.
VxGstRecorder::~VxGstRecorder()
{
    dropPipeline();
    if (m_temporary)
        fclose(m_temporary);
    if (!m_temporaryPath.empty())
        unlink(m_temporaryPath.c_str());
}

// The dialog

void VxGstRecorder::beginDialog()
{
    std::vector<std::pair<uint32_t, std::string>> compressors;
    std::ignore = listCompressors(
        [](void* list, uint32_t id, const char* name) {
            // The listing passes its context back untyped; here it is the vector below. Returning
            // true asks for the next entry, so the overall result carries no news and is ignored.
            static_cast<std::vector<std::pair<uint32_t, std::string>>*>(list)->emplace_back(id, name);
            return true;
        },
        &compressors);
    // The dialog works on a copy, so the configuration changes only when it ends with Done. The
    // outcome is kept for endDialog.
    VxPlatformSoundRecorderConfiguration chosen = m_configuration;
    m_dialogResult = m_host.chooseRecordSettings(chosen, compressors);
    if (m_dialogResult == VxPlatformDialogResult::Done)
        m_configuration = chosen;
    else if (m_dialogResult == VxPlatformDialogResult::Failed)
        m_host.setResult("can't open dialog");
}

// Recording

GstElement* VxGstRecorder::makeSource() const
{
    if (const char* description = std::getenv(kSourceVariable); description && *description) {
        GError* error = nullptr;
        // TRUE exposes the unlinked pads on the bin, which lets makePipeline link it like a single
        // element. If nothing can be built, the null result makes the start fail and no other
        // input is tried.
        GstElement* source = gst_parse_bin_from_description(description, TRUE, &error);
        g_clear_error(&error);
        return source;
    }
    if (m_configuration.input != kDefaultInput) {
        std::vector<GstDevice*> inputs = findInputs();
        GstElement* source = nullptr;
        // Codes follow the position in a fresh listing, so the device is looked up again for each
        // recording. If none matches, the automatic source below steps in.
        for (uint32_t index = 0; index < inputs.size() && !source; ++index)
            if (inputCode(index) == m_configuration.input)
                source = gst_device_create_element(inputs[index], nullptr);
        releaseInputs(inputs);
        if (source)
            return source;
    }
    return gst_element_factory_make("autoaudiosrc", nullptr);
}

// Builds the chain from source to appsink without starting it. On failure the caller has to call
// dropPipeline, since m_pipeline is set by then; startRecording does so in its fail handler.
bool VxGstRecorder::makePipeline(int32_t& error)
{
    GstElement* source = makeSource();
    GstElement* convert = gst_element_factory_make("audioconvert", nullptr);
    GstElement* resample = gst_element_factory_make("audioresample", nullptr);
    GstElement* filter = gst_element_factory_make("capsfilter", nullptr);
    GstElement* sink = gst_element_factory_make("appsink", nullptr);
    m_pipeline = gst_pipeline_new(nullptr);
    GstElement* elements[] = {source, convert, resample, filter, sink};
    if (std::ranges::any_of(elements, [](GstElement* element) { return element == nullptr; })) {
        // The elements are not in the pipeline yet, so they are released one by one. After
        // gst_bin_add_many the pipeline owns them and releases them with itself.
        for (GstElement* element : elements)
            if (element)
                gst_object_unref(element);
        error = -1;
        return false;
    }
    gst_bin_add_many(GST_BIN(m_pipeline), source, convert, resample, filter, sink, nullptr);
    if (!gst_element_link_many(source, convert, resample, filter, sink, nullptr)) {
        error = -1;
        return false;
    }
    // The filter forces the format that takeSamples and exportRecording rely on: interleaved
    // 16-bit samples. The converter and resampler before it adapt whatever the source delivers.
    GstCaps* caps = gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "S16LE", "layout", G_TYPE_STRING,
                                        "interleaved", "rate", G_TYPE_INT, static_cast<int>(m_captureRate), "channels",
                                        G_TYPE_INT, static_cast<int>(m_captureChannels), nullptr);
    g_object_set(filter, "caps", caps, nullptr);
    gst_caps_unref(caps);
    // Samples are taken as they arrive instead of being held back to their clock time.
    g_object_set(sink, "sync", FALSE, "emit-signals", FALSE, nullptr);
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = [](GstAppSink* appSink, gpointer recorder) {
        return takeSamples(GST_ELEMENT(appSink), recorder);
    };
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, this, nullptr);

    // An error of the pipeline ends the recording, on the main thread.
    m_bus = gst_element_get_bus(m_pipeline);
    gst_bus_set_sync_handler(
        m_bus,
        [](GstBus*, GstMessage* message, gpointer data) {
            // Runs on whichever thread posted the message, so it only touches atomics and passes
            // the stop on to the host.
            auto& recorder = *static_cast<VxGstRecorder*>(data);
            if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
                GError* failure = nullptr;
                gst_message_parse_error(message, &failure, nullptr);
                int32_t expected = 0;
                // Replaces only 0, so the first error is kept when others follow from it. A code
                // of 0 is stored as -1 because 0 means that there was none.
                recorder.m_pipelineError.compare_exchange_strong(expected,
                                                                 failure && failure->code ? failure->code : -1);
                g_clear_error(&failure);
                // The weak pointer covers a recorder that is destroyed before the call runs. An
                // error during the start finds isRecording false here and is reported by
                // startRecording itself.
                recorder.m_host.schedule([weak = std::weak_ptr(recorder.m_self)] {
                    if (const std::shared_ptr<VxGstRecorder*> self = weak.lock(); self && (*self)->isRecording())
                        (*self)->stopRecording();
                });
            }
            // A handler that drops a message must release it. As every message is dropped, none
            // pile up on the bus.
            gst_message_unref(message);
            return GST_BUS_DROP;
        },
        this, nullptr);
    return true;
}

// Can be called at any stage, also for a half-built pipeline or none. Reaching the NULL state ends
// the streaming threads, after which takeSamples no longer runs.
void VxGstRecorder::dropPipeline()
{
    if (m_pipeline == nullptr)
        return;
    gst_element_set_state(m_pipeline, GST_STATE_NULL);
    if (m_bus) {
        gst_bus_set_sync_handler(m_bus, nullptr, nullptr, nullptr);
        gst_object_unref(std::exchange(m_bus, nullptr));
    }
    gst_object_unref(std::exchange(m_pipeline, nullptr));
}

// Called on the streaming thread for each new sample of the sink. It appends the raw bytes to the
// temporary file and measures the level of that buffer.
GstFlowReturn VxGstRecorder::takeSamples(GstElement* sink, void* data)
{
    auto& recorder = *static_cast<VxGstRecorder*>(data);
    GstSample* sample = gst_app_sink_pull_sample(GST_APP_SINK(sink));
    if (sample == nullptr)
        return GST_FLOW_EOS;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        // A failed write does not stop the stream; stopRecording finds the flag and reports an
        // input/output error.
        if (recorder.m_temporary && fwrite(map.data, 1, map.size, recorder.m_temporary) != map.size)
            recorder.m_writeFailed = true;
        // The level of the first channel, as the root of its mean power.
        const auto* samples = reinterpret_cast<const int16_t*>(map.data);
        const size_t count = map.size / 2;
        double sum = 0;
        size_t taken = 0;
        // Steps over whole frames: in stereo it reads samples 0, 2, 4 and so on.
        for (size_t i = 0; i < count; i += recorder.m_captureChannels, ++taken)
            sum += static_cast<double>(samples[i]) * samples[i];
        if (taken)
            recorder.m_loudness = std::min(100.0, std::sqrt(sum / static_cast<double>(taken)) / 32768 * 100);
        gst_buffer_unmap(buffer, &map);
    }
    gst_sample_unref(sample);
    return GST_FLOW_OK;
}

bool VxGstRecorder::startRecording(const std::string& file)
{
    // A recording that is still running is finished and exported first, as the members below are
    // about to be reused.
    stopRecording();

    // The configuration holds kilohertz: 22.05 becomes 22050, rounded because the product may fall
    // just short of it. Anything below 1 counts as 1000 Hz.
    m_captureRate = static_cast<uint32_t>(std::lround(std::max(m_configuration.sampleRate, 1.0) * 1000));
    // At least one channel, which the step in takeSamples and the division in exportRecording
    // depend on.
    m_captureChannels = std::clamp<uint32_t>(m_configuration.channelCount, 1, 2);
    adjustForCompression(m_configuration.compressionType, m_captureRate, m_captureChannels);

    int32_t error = 0;
    // Undoes whatever the start has set up so far, and reads error at the time of the call. The
    // pipeline goes before the file that it writes to.
    const auto fail = [&] {
        dropPipeline();
        if (m_temporary)
            fclose(std::exchange(m_temporary, nullptr));
        if (!m_temporaryPath.empty())
            unlink(m_temporaryPath.c_str());
        m_temporaryPath.clear();
        m_file.clear();
        m_host.setResult("error " + std::to_string(error) + " starting recording");
        return false;
    };

    // The raw recording goes into a file of its own, made so that no one else can have it open.
    const char* folder = std::getenv("TMPDIR");
    m_temporaryPath = std::string(folder && *folder ? folder : "/tmp") + "/norvane-recording-XXXXXX";
    const int descriptor = mkstemp(m_temporaryPath.data());
    if (descriptor < 0) {
        m_temporaryPath.clear();
        return fail();
    }
    m_temporary = fdopen(descriptor, "wb");
    if (m_temporary == nullptr) {
        close(descriptor);
        error = errno;
        return fail();
    }
    // Cleared before the pipeline exists, so that nothing its threads report can be wiped out
    // here.
    m_writeFailed = false;
    m_loudness = 0;
    m_pipelineError = 0;
    if (!makePipeline(error))
        return fail();
    m_file = file;
    if (gst_element_set_state(m_pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE ||
        gst_element_get_state(m_pipeline, nullptr, nullptr, kStartTimeout) == GST_STATE_CHANGE_FAILURE ||
        m_pipelineError != 0) {
        error = m_pipelineError != 0 ? m_pipelineError.load() : -1;
        return fail();
    }
    m_recording = true;
    return true;
}

void VxGstRecorder::stopRecording()
{
    if (!m_recording)
        return;
    // The streaming threads have stopped once the pipeline is down, so the file is ours again.
    dropPipeline();
    m_recording = false;
    // Buffered samples may fail to reach the disk only now, so the flush is checked along with the
    // earlier writes.
    const bool flushed = m_temporary && fflush(m_temporary) == 0 && !m_writeFailed;
    if (m_temporary)
        fclose(std::exchange(m_temporary, nullptr));
    int32_t error = flushed ? 0 : EIO;
    if (error == 0)
        error = exportRecording();
    if (error != 0)
        m_host.setResult("error " + std::to_string(error) + " exporting recording");
    // The raw file is removed whether or not the export worked.
    unlink(m_temporaryPath.c_str());
    m_temporaryPath.clear();
    m_file.clear();
    m_loudness = 0;
}

// Loads the raw file into memory, converts it and swaps the result in for the target. It uses the
// capture rate and channel count and not the configured ones, which the compression may have
// changed.
int32_t VxGstRecorder::exportRecording()
{
    std::vector<int16_t> samples;
    if (FILE* raw = fopen(m_temporaryPath.c_str(), "rb")) {
        int16_t block[4096];
        size_t read = 0;
        while ((read = fread(block, sizeof(int16_t), std::size(block), raw)) > 0)
            samples.insert(samples.end(), block, block + read);
        const bool failed = ferror(raw);
        fclose(raw);
        if (failed)
            return EIO;
    } else {
        return errno;
    }
    // Cuts off an incomplete last frame: 7 samples in stereo become 6.
    samples.resize(samples.size() / m_captureChannels * m_captureChannels);

    // Written beside the target and put in its place once it is whole, so that a failure keeps the old file.
    std::string made;
    const int descriptor = createBeside(m_file, made);
    if (descriptor < 0)
        return errno;
    int32_t error = 0;
    if (m_configuration.fileType == code("MooV")) {
        // The movie's sink opens the file by name, so the descriptor has only served to reserve
        // that name.
        close(descriptor);
        error = writeMovie(made, m_configuration.compressionType, samples, m_captureRate, m_captureChannels,
                           m_configuration.sampleSize);
    } else {
        const std::string bytes =
            encodeFile(m_configuration.fileType, samples, m_captureRate, m_captureChannels, m_configuration.sampleSize);
        if (!writeAll(descriptor, bytes))
            error = errno ? errno : EIO;
        // Some write errors surface only on closing; an earlier error takes precedence.
        if (close(descriptor) != 0 && error == 0)
            error = errno;
    }
    // mkstemp makes the file for its owner alone; a recording is an ordinary document.
    if (error == 0) {
        // The mask can only be read by setting it, so it is put back at once. With a mask of 022
        // the file gets 0644.
        const mode_t mask = umask(0);
        umask(mask);
        chmod(made.c_str(), 0666 & ~mask);
    }
    // Replaces an existing target in one step, so the target holds either the old recording or the
    // complete new one.
    if (error == 0 && rename(made.c_str(), m_file.c_str()) != 0)
        error = errno;
    if (error != 0)
        unlink(made.c_str());
    return error;
}

void VxGstRecorder::pauseRecording()
{
    // The pipeline and the raw file stay open, so resuming appends to the same recording.
    if (m_recording)
        gst_element_set_state(m_pipeline, GST_STATE_PAUSED);
}

void VxGstRecorder::resumeRecording()
{
    if (m_recording)
        gst_element_set_state(m_pipeline, GST_STATE_PLAYING);
}

double VxGstRecorder::getLoudness()
{
    return m_recording ? m_loudness.load() : 0;
}

// Listings

bool VxGstRecorder::listInputs(ListCallback callback, void* context)
{
    std::vector<GstDevice*> inputs = findInputs();
    bool going = true;
    for (uint32_t index = 0; index < inputs.size() && going; ++index) {
        gchar* name = gst_device_get_display_name(inputs[index]);
        // The name is freed right after the call, so a callback that wants to keep it must copy
        // it. Returning false ends the loop, and the devices are still released below.
        going = callback(context, inputCode(index), name ? name : "");
        g_free(name);
    }
    releaseInputs(inputs);
    return going;
}

// Offers linear PCM first, as it needs no encoder, then the encoders that are installed. The
// result is false once the callback has asked to stop.
bool VxGstRecorder::listCompressors(ListCallback callback, void* context)
{
    if (!callback(context, kLinearPcm, "Linear PCM"))
        return false;
    for (const VxRecordEncoder& encoder : kEncoders) {
        GstElementFactory* factory = gst_element_factory_find(encoder.factory);
        if (factory == nullptr)
            continue;
        const char* name = gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_LONGNAME);
        // An encoder without a readable name is passed over and the listing goes on. The name
        // belongs to the factory, which is therefore released only after the callback.
        const bool going = name == nullptr || *name == '\0' || callback(context, encoder.code, name);
        gst_object_unref(factory);
        if (!going)
            return false;
    }
    return true;
}
