package nautilo.test;

import java.io.File;
import java.net.MalformedURLException;
import java.net.URL;
import java.net.URLClassLoader;

/**
 * The host activity of the JVM test. Its class loader decides which plugin
 * the bridge finds: the current doubles, an older plugin build that lacks
 * some methods, or none at all.
 */
public class StandInActivity extends android.app.Activity {
    private final ClassLoader loader;

    private StandInActivity(ClassLoader loader) {
        this.loader = loader;
    }

    @Override
    public ClassLoader getClassLoader() {
        return loader;
    }

    @Override
    public String toString() {
        return "activity";
    }

    public static StandInActivity withPlugin() {
        return new StandInActivity(StandInActivity.class.getClassLoader());
    }

    public static StandInActivity withoutPlugin() {
        return new StandInActivity(new PluginLoader(new URL[0], true));
    }

    public static StandInActivity withOldPlugin(String classesDir) throws MalformedURLException {
        return new StandInActivity(new PluginLoader(new URL[] {new File(classesDir).toURI().toURL()}, false));
    }

    /** Loads the plugin's classes from its own folder first (or hides them). */
    static final class PluginLoader extends URLClassLoader {
        private final boolean hide;

        PluginLoader(URL[] urls, boolean hide) {
            super(urls, StandInActivity.class.getClassLoader());
            this.hide = hide;
        }

        @Override
        protected Class<?> loadClass(String name, boolean resolve) throws ClassNotFoundException {
            if (!name.startsWith("com.velmo.plugin.")) return super.loadClass(name, resolve);
            if (hide) throw new ClassNotFoundException(name);
            synchronized (getClassLoadingLock(name)) {
                Class<?> c = findLoadedClass(name);
                if (c == null) c = findClass(name);
                if (resolve) resolveClass(c);
                return c;
            }
        }
    }
}
