import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import org.objectweb.asm.ClassReader;
import org.objectweb.asm.ClassVisitor;
import org.objectweb.asm.ClassWriter;
import org.objectweb.asm.MethodVisitor;
import org.objectweb.asm.Opcodes;
import org.objectweb.asm.Type;

/**
 * Rewrites the class file of an enum, in place, into a translated class:
 * {@code values} and {@code valueOf} become native, and the static initialiser
 * only binds the class's natives and calls its native initialiser hook, which
 * makes the constants and {@code $VALUES}. javac cannot compile an enum whose
 * {@code values} and {@code valueOf} are native, hence this step after javac.
 *
 * <p>Usage: {@code java -cp asm.jar NativeEnum.java <class file> <class number> <hook name>}.
 * Running it again on its own output gives the same class file.
 */
public final class NativeEnum {
    private NativeEnum() {}

    public static void main(String[] args) throws IOException {
        if (args.length != 3) {
            System.err.println("usage: NativeEnum <class file> <class number> <hook name>");
            System.exit(2);
        }
        Path file = Path.of(args[0]);
        int classNumber = Integer.parseInt(args[1]);
        String hook = args[2];
        ClassReader reader = new ClassReader(Files.readAllBytes(file));
        ClassWriter writer = new ClassWriter(reader, 0);
        reader.accept(new Rewriter(writer, classNumber, hook), 0);
        Files.write(file, writer.toByteArray());
    }

    private static final class Rewriter extends ClassVisitor {
        private final int classNumber;
        private final String hook;
        private String name;
        private String valuesDescriptor;
        private String valueOfDescriptor;
        private boolean sawValues;
        private boolean sawValueOf;

        Rewriter(ClassVisitor next, int classNumber, String hook) {
            super(Opcodes.ASM9, next);
            this.classNumber = classNumber;
            this.hook = hook;
        }

        @Override
        public void visit(int version, int access, String name, String signature, String superName,
                String[] interfaces) {
            if ((access & Opcodes.ACC_ENUM) == 0) {
                throw new IllegalArgumentException(name + " is not an enum");
            }
            this.name = name;
            valuesDescriptor = "()[L" + name + ";";
            valueOfDescriptor = "(Ljava/lang/String;)L" + name + ";";
            super.visit(version, access, name, signature, superName, interfaces);
        }

        @Override
        public MethodVisitor visitMethod(int access, String method, String descriptor, String signature,
                String[] exceptions) {
            // Dropped here, written anew in visitEnd.
            if (method.equals("values") && descriptor.equals(valuesDescriptor)) {
                sawValues = true;
                return null;
            }
            if (method.equals("valueOf") && descriptor.equals(valueOfDescriptor)) {
                sawValueOf = true;
                return null;
            }
            if (method.equals("<clinit>") || method.equals("$values") || method.equals(hook)) {
                return null;
            }
            return super.visitMethod(access, method, descriptor, signature, exceptions);
        }

        @Override
        public void visitEnd() {
            if (!sawValues || !sawValueOf) {
                throw new IllegalArgumentException(name + " has no values() or valueOf(String) to replace");
            }
            int isNative = Opcodes.ACC_STATIC | Opcodes.ACC_NATIVE;
            super.visitMethod(Opcodes.ACC_PUBLIC | isNative, "values", valuesDescriptor, null, null).visitEnd();
            super.visitMethod(Opcodes.ACC_PUBLIC | isNative, "valueOf", valueOfDescriptor, null, null).visitEnd();
            super.visitMethod(Opcodes.ACC_PRIVATE | isNative, hook, "()V", null, null).visitEnd();

            MethodVisitor init = super.visitMethod(Opcodes.ACC_STATIC, "<clinit>", "()V", null, null);
            init.visitCode();
            init.visitLdcInsn(classNumber);
            init.visitLdcInsn(Type.getObjectType(name));
            init.visitMethodInsn(Opcodes.INVOKESTATIC, "native0/Loader", "registerNativesForClass",
                    "(ILjava/lang/Class;)V", false);
            init.visitMethodInsn(Opcodes.INVOKESTATIC, name, hook, "()V", false);
            init.visitInsn(Opcodes.RETURN);
            init.visitMaxs(2, 0);
            init.visitEnd();
            super.visitEnd();
        }
    }
}
