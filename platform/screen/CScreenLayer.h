#pragma once

#include <string>

class CDIB32;

// Something the screen draws over the finished frame when it presents it (the text layers).
class CScreenLayer
{
  public:
    CScreenLayer() = default;
    CScreenLayer(const CScreenLayer&) = delete;
    CScreenLayer& operator=(const CScreenLayer&) = delete;
    virtual ~CScreenLayer() = default;

    virtual bool IsEnabled() const = 0;
    virtual void OnPresent(CDIB32& frame) = 0;
    // What the layer shows, for traces: its text (UTF-8) and position.
    virtual std::string GetLayerText() const = 0;
    virtual int GetLayerX() const = 0;
    virtual int GetLayerY() const = 0;
};
