package android.app;

/** Stand-in for Android's Activity (a Context). */
public class Activity extends android.content.Context {
}
