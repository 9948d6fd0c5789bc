package org.example.cabinetcatch;

import android.os.Bundle;
import android.util.Log;
import cabinetcatch.host.HostActivityContract;
import cabinetcatch.host.HostMessages;
import org.libsdl.app.SDLActivity;

/**
 * The game's activity: SDL's activity, which loads the native libraries and runs the game's main
 * on a thread of its own, and the host the game calls by name (HostActivityContract).
 *
 * <p>This build carries no advertising SDK: every advertisement request is logged and a rewarded
 * one is answered at once with a "fail" text, which the game takes as "not watched" and goes on.
 * A store build puts its advertising SDK's calls into these methods, on the UI thread, and
 * answers each rewarded request exactly once.
 */
public class GameActivity extends SDLActivity implements HostActivityContract {
    private static final String TAG = "CabinetCatch";

    /** The live activity, read by the game to reach its host (with this class as its type). */
    public static GameActivity current;
    /** The store this build is for: "MI", "VIVO" or "OPPO". */
    public static String platformName = "MI";

    @Override
    protected void onCreate(Bundle state) {
        super.onCreate(state);
        current = this;
    }

    @Override
    protected void onDestroy() {
        current = null;
        super.onDestroy();
    }

    /** The libraries SDL loads, in order: the SDL family first, the game ("main") last. */
    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "SDL2_image", "SDL2_mixer", "SDL2_ttf", "main"};
    }

    private void unserved(String request) {
        Log.i(TAG, request + ": no advertising SDK in this build");
    }

    @Override public void ADShowKaiPing() { unserved("splash"); }
    @Override public void ADShowBanner() { unserved("banner"); }
    @Override public void DisableShowBanner() { unserved("banner off"); }
    @Override public void EnableShowBanner() { unserved("banner on"); }

    @Override
    public void ADShowReward(String award) {
        unserved("rewarded " + award);
        HostMessages.send(REWARD_RECEIVER, REWARD_METHOD, "fail: no advertising SDK in this build");
    }

    @Override public void ADShowNative() { unserved("native"); }
    @Override public void ADShowNative_IntervalTime() { unserved("native by time"); }
    @Override public void ADShowNative_IntervalNumber() { unserved("native by count"); }
    @Override public void DestroyNativeAd() { unserved("native gone"); }
    @Override public void ADShowChaPing() { unserved("interstitial"); }
    @Override public void ADShowQuit() { unserved("quit"); }
    @Override public void MoreExciting() { unserved("more games"); }
    @Override public void ADShowMobileType() { unserved("device type"); }
    @Override public void YinSiZhengCe() { unserved("privacy policy"); }
    @Override public void SignOutOnlyAccount() { unserved("account sign-out"); }
}
