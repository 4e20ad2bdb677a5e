package android.content;

/** The little of Android's Context that the bridge uses: its class loader. */
public abstract class Context {
    public ClassLoader getClassLoader() {
        return Context.class.getClassLoader();
    }
}
