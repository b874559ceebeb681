/*
 * Turns each initialisation, load and show callback into one line of text, so that a test can
 * compare everything a listener heard, and in which order, with a list of strings. The wording is
 * part of the tests' expectations and has to change together with them.
 */
#pragma once
// A listener for the advert service's tests that notes what it hears.
#include <functional>
#include <string>
#include <vector>

#include "engine/ads/AdListeners.h"
#include "engine/core/Ref.h"

namespace ads_testing {

/// Notes every callback it gets, in order, as short text.
class Listener : public engine::Tracked,
                 public engine::AdInitializationListener,
                 public engine::AdLoadListener,
                 public engine::AdShowListener {
public:
    std::vector<std::string> heard;
    // Lets a test make new requests from inside the completion callback. It may stay empty, and is
    // then passed over.
    std::function<void()> onCompleted;

    void OnInitializationComplete() override { heard.push_back("init complete"); }
    void OnInitializationFailed(engine::AdInitializationError e, const std::string& m) override {
        heard.push_back("init failed " + std::string(engine::AdErrorName(e)) + " " + m);
    }
    void OnAdLoaded(const std::string& unit) override { heard.push_back("loaded " + unit); }
    void OnAdLoadFailed(const std::string& unit, engine::AdLoadError e, const std::string& m) override {
        heard.push_back("load failed " + unit + " " + std::string(engine::AdErrorName(e)) + " " + m);
    }
    void OnShowFailed(const std::string& unit, engine::AdShowError e, const std::string& m) override {
        heard.push_back("show failed " + unit + " " + std::string(engine::AdErrorName(e)) + " " + m);
    }
    void OnShowStarted(const std::string& unit) override { heard.push_back("started " + unit); }
    void OnShowClicked(const std::string& unit) override { heard.push_back("clicked " + unit); }
    void OnShowCompleted(const std::string& unit, engine::AdShowCompletionState s) override {
        heard.push_back("completed " + unit + " " + std::string(engine::AdErrorName(s)));
        // Runs after the note is made, so whatever the callback sets off is noted behind the
        // completion.
        if (onCompleted) onCompleted();
    }
};

}  // namespace ads_testing
