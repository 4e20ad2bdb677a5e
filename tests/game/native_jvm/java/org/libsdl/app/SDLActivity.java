package org.libsdl.app;

/** SDL's activity class as far as the bridge's host reaches into it. */
public class SDLActivity {
    public static android.content.Context context;

    public static android.content.Context getContext() {
        return context;
    }
}
