/*
 * Runs a picture's load and render and collects their results into one session, with any exception
 * turned into the session's Error.
 */
#include "app/picture_session.h"

#include <utility>

TPictureSession RunPictureSession(TPictureLoader& Loader, const std::string& File, const TScaleOptions& Options,
                                  TSprayDraws* Draws)
{
    TPictureSession Session;
    try {
        // The load's fields are set before rendering, so a render error leaves them filled. Left
        // is handed to the load, so what the load left survives its failure.
        TLoadedPicture Loaded = Loader.Load(File, Options, &Session.Left);
        Session.Title = Loaded.Title();
        Session.Decoded = Loaded.Decoded;
        Session.SmallerThanBox = Loaded.SmallerThanBox(Options);
        Session.Warnings = Loaded.Warnings;
        Session.Metadata = std::move(Loaded.Metadata);
        TRenderedPicture Rendered = RenderPicture(std::move(Loaded), Options, Draws);
        Session.Preview = std::move(Rendered.Preview);
        Session.Result = std::move(Rendered.Result);
        Session.Geometry = Rendered.Geometry;
    } catch (...) {
        Session.Error = std::current_exception();
    }
    return Session;
}
