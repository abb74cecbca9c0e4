#pragma once
/* <AL/alext.h> for the browser build only: emscripten's OpenAL (the browser's Web Audio behind
 * the OpenAL interface) ships al.h and alc.h without the extension header. These are the names
 * of the extensions the game's sound code asks for, with their registered values; what the
 * browser's OpenAL does not offer, alcGetProcAddress and alcIsExtensionPresent say so at run
 * time, as they would on a desktop OpenAL without the extension. */

#include <AL/al.h>
#include <AL/alc.h>

#ifndef ALC_APIENTRY
#define ALC_APIENTRY
#endif

#ifdef __cplusplus
extern "C"
{
#endif

/* ALC_EXT_disconnect */
#define ALC_CONNECTED 0x313

/* AL_EXT_SOURCE_RADIUS */
#define AL_SOURCE_RADIUS 0x1031

/* ALC_SOFT_loopback */
#define ALC_BYTE_SOFT 0x1400
#define ALC_UNSIGNED_BYTE_SOFT 0x1401
#define ALC_SHORT_SOFT 0x1402
#define ALC_UNSIGNED_SHORT_SOFT 0x1403
#define ALC_INT_SOFT 0x1404
#define ALC_UNSIGNED_INT_SOFT 0x1405
#define ALC_FLOAT_SOFT 0x1406
#define ALC_MONO_SOFT 0x1500
#define ALC_STEREO_SOFT 0x1501
#define ALC_FORMAT_CHANNELS_SOFT 0x1990
#define ALC_FORMAT_TYPE_SOFT 0x1991
    typedef ALCdevice*(ALC_APIENTRY* LPALCLOOPBACKOPENDEVICESOFT)(const ALCchar* deviceName);
    typedef ALCboolean(ALC_APIENTRY* LPALCISRENDERFORMATSUPPORTEDSOFT)(ALCdevice* device, ALCsizei freq,
                                                                       ALCenum channels, ALCenum type);
    typedef void(ALC_APIENTRY* LPALCRENDERSAMPLESSOFT)(ALCdevice* device, ALCvoid* buffer, ALCsizei samples);

/* ALC_SOFT_HRTF */
#define ALC_HRTF_SOFT 0x1992

    /* ALC_SOFT_pause_device */
    typedef void(ALC_APIENTRY* LPALCDEVICEPAUSESOFT)(ALCdevice* device);
    typedef void(ALC_APIENTRY* LPALCDEVICERESUMESOFT)(ALCdevice* device);

#ifdef __cplusplus
}
#endif
