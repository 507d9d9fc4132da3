// The sound interface's plain types and numbers: the wave format record, the buffer description,
// the capability, play, lock and status flags, the volume and pan ranges and the result codes.
#pragma once

#include <cstdint>

#include "platform/win32/error_text.h"
#include "platform/win32/guid.h"
#include "platform/win32/types.h"

using ULONG = uint32_t;

// QueryInterface grants this id for any buffer, but the next one only for a buffer that has a
// voice, which the primary buffer has not.
inline constexpr GUID IID_IDirectSoundBuffer = {
    0x279AFA85, 0x4981, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
inline constexpr GUID IID_IDirectSoundBuffer8 = {
    0x6825A449, 0x7524, 0x4D82, {0x92, 0x0F, 0x50, 0xE3, 0x6A, 0xB3, 0xAB, 0x1E}};

// The wave format as the files and the buffers describe it.
inline constexpr WORD WAVE_FORMAT_PCM = 1;
// Only a tag here: ReadFormat and IsPlayableFormat both accept PCM alone.
inline constexpr WORD WAVE_FORMAT_MPEGLAYER3 = 0x55;

// For PCM, block align is channels x bits / 8 and the average is rate x block align: 16-bit stereo
// at 44100 has 4 and 176400. GetFormat copies the record as raw bytes, possibly cut short, so the
// order of the fields matters to callers.
struct WAVEFORMATEX {
  WORD wFormatTag;
  WORD nChannels;
  DWORD nSamplesPerSec;
  DWORD nAvgBytesPerSec;
  WORD nBlockAlign;
  WORD wBitsPerSample;
  WORD cbSize;
};
using LPWAVEFORMATEX = WAVEFORMATEX*;
using LPCWAVEFORMATEX = const WAVEFORMATEX*;

struct DSBUFFERDESC {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwBufferBytes;
  DWORD dwReserved;
  LPWAVEFORMATEX lpwfxFormat;
  GUID guid3DAlgorithm;
};
using LPCDSBUFFERDESC = const DSBUFFERDESC*;

// Buffer capabilities.
inline constexpr DWORD DSBCAPS_PRIMARYBUFFER = 0x00000001;
inline constexpr DWORD DSBCAPS_STATIC = 0x00000002;
inline constexpr DWORD DSBCAPS_LOCHARDWARE = 0x00000004;
inline constexpr DWORD DSBCAPS_LOCSOFTWARE = 0x00000008;
inline constexpr DWORD DSBCAPS_CTRL3D = 0x00000010;
inline constexpr DWORD DSBCAPS_CTRLFREQUENCY = 0x00000020;
// Without this flag GetPan and SetPan answer DSERR_CONTROLUNAVAIL; the volume flag below does the
// same for the volume calls.
inline constexpr DWORD DSBCAPS_CTRLPAN = 0x00000040;
inline constexpr DWORD DSBCAPS_CTRLVOLUME = 0x00000080;
inline constexpr DWORD DSBCAPS_CTRLPOSITIONNOTIFY = 0x00000100;
inline constexpr DWORD DSBCAPS_CTRLFX = 0x00000200;
inline constexpr DWORD DSBCAPS_STICKYFOCUS = 0x00004000;
inline constexpr DWORD DSBCAPS_GLOBALFOCUS = 0x00008000;
inline constexpr DWORD DSBCAPS_GETCURRENTPOSITION2 = 0x00010000;

// Cooperative levels.
inline constexpr DWORD DSSCL_NORMAL = 1;
// SetFormat on the primary buffer compares levels with `<`, so the numeric order of these values
// carries meaning.
inline constexpr DWORD DSSCL_PRIORITY = 2;
inline constexpr DWORD DSSCL_EXCLUSIVE = 3;
inline constexpr DWORD DSSCL_WRITEPRIMARY = 4;

inline constexpr DWORD DSBPLAY_LOOPING = 0x00000001;

inline constexpr DWORD DSBSTATUS_PLAYING = 0x00000001;
inline constexpr DWORD DSBSTATUS_BUFFERLOST = 0x00000002;
// Reported only together with DSBSTATUS_PLAYING; a stopped voice has status 0 even if it last
// played looped.
inline constexpr DWORD DSBSTATUS_LOOPING = 0x00000004;

// Lock then replaces the caller's offset with the current write cursor.
inline constexpr DWORD DSBLOCK_FROMWRITECURSOR = 0x00000001;
// Replaces only the byte count in Lock. The offset still applies, so a nonzero one yields a span
// in two parts.
inline constexpr DWORD DSBLOCK_ENTIREBUFFER = 0x00000002;

// Hundredths of a decibel of attenuation, so -10000 is -100 dB, which AmplitudeOfVolume turns into
// full silence.
inline constexpr LONG DSBVOLUME_MIN = -10000;
inline constexpr LONG DSBVOLUME_MAX = 0;
// The sign picks the side and the size attenuates the opposite channel: a pan of 1000 lowers the
// left by 10 dB and leaves the right as it is.
inline constexpr LONG DSBPAN_LEFT = -10000;
inline constexpr LONG DSBPAN_CENTER = 0;
inline constexpr LONG DSBPAN_RIGHT = 10000;
// IsPlayableFormat holds sample rates to this range. ReadWavHeader asks only for a nonzero rate,
// so a file can decode and still not be playable.
inline constexpr DWORD DSBFREQUENCY_MIN = 100;
inline constexpr DWORD DSBFREQUENCY_MAX = 200000;
inline constexpr DWORD DSBSIZE_MIN = 4;
inline constexpr DWORD DSBSIZE_MAX = 0x0FFFFFFF;

// Result codes of the sound interface (facility 0x878).
constexpr HRESULT MakeDsResult(uint32_t code) { return static_cast<HRESULT>(0x88780000u | code); }
inline constexpr HRESULT DS_OK = S_OK;
// Gives 0x8878000A. The top bit makes the HRESULT negative, which marks it as a failure.
inline constexpr HRESULT DSERR_ALLOCATED = MakeDsResult(10);
inline constexpr HRESULT DSERR_CONTROLUNAVAIL = MakeDsResult(30);
// An alias of a general code, like several below, so the two cannot be told apart in a comparison
// or be separate cases of one switch.
inline constexpr HRESULT DSERR_INVALIDPARAM = E_INVALIDARG;
inline constexpr HRESULT DSERR_INVALIDCALL = MakeDsResult(50);
inline constexpr HRESULT DSERR_GENERIC = E_FAIL;
inline constexpr HRESULT DSERR_PRIOLEVELNEEDED = MakeDsResult(70);
inline constexpr HRESULT DSERR_OUTOFMEMORY = E_OUTOFMEMORY;
inline constexpr HRESULT DSERR_BADFORMAT = MakeDsResult(100);
inline constexpr HRESULT DSERR_UNSUPPORTED = E_NOTIMPL;
inline constexpr HRESULT DSERR_NODRIVER = MakeDsResult(120);
inline constexpr HRESULT DSERR_ALREADYINITIALIZED = MakeDsResult(130);
// Written out in full because it is COM's own code for refused aggregation and lies outside
// facility 0x878.
inline constexpr HRESULT DSERR_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
inline constexpr HRESULT DSERR_BUFFERLOST = MakeDsResult(150);
inline constexpr HRESULT DSERR_OTHERAPPHASPRIO = MakeDsResult(160);
inline constexpr HRESULT DSERR_UNINITIALIZED = MakeDsResult(170);
inline constexpr HRESULT DSERR_NOINTERFACE = E_NOINTERFACE;
